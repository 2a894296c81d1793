// The byte transport under a link: a serial port or a TCP connection.
//
// A transport delivers every received chunk to its sink and sends whole
// frames for the caller. While a request waits for its reply the sender's
// thread reads (begin_reply_wait .. end_reply_wait); otherwise a thread of
// the transport does. The link owns it and closes it before the link goes
// away.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace zentrac {

class ByteSink {
public:
    // A new byte stream begins (port opened or reopened): forget any partial
    // frame. Called before the receiving thread starts.
    virtual void on_stream_start() = 0;
    virtual void on_bytes(std::span<const std::uint8_t> bytes) = 0;

protected:
    ~ByteSink() = default;
};

class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // Connects and starts delivering bytes to sink: 0, or the LinkError of
    // the failure (6 resources, 7 serial port, 8 TCP connect).
    virtual int open(ByteSink& sink) = 0;
    // Sends one frame: 0, 1 (no transport), 10 (TCP send) or 20 (serial lost).
    virtual int send(std::span<const std::uint8_t> frame) = 0;
    // Before every request: reopens a port that was closed (0 or 7).
    virtual int reopen_if_needed() { return 0; }
    // The body of QMXCheckConnect (0 for TCP).
    virtual int check_present() { return 0; }
    // TCP links send a keep-alive message; serial links do not.
    virtual bool wants_keep_alive() const { return false; }
    // Wakes the receive thread and a sender reading its reply, and makes
    // later sends fail; may run while another thread sends.
    virtual void interrupt() = 0;
    // Before a request is armed: the sender takes the stream from the
    // receive thread and, when asked, delivers what is already queued.
    virtual void begin_reply_wait(bool /*take_queued*/) {}
    // Reads and delivers on the sender's thread until done(), the deadline,
    // an interrupt or the end of the stream.
    virtual void read_reply_until(std::chrono::steady_clock::time_point /*deadline*/,
                                  const std::function<bool()>& /*done*/)
    {
    }
    // Gives the stream back to the receive thread.
    virtual void end_reply_wait() {}
    // Stops and joins the receive thread and releases the port or socket.
    virtual void close() = 0;
};

// The serial transport for a COM port number (1 to 1024), or null when this
// build has none.
std::unique_ptr<LinkTransport> MakeSerialTransport(int com_port);

} // namespace zentrac
