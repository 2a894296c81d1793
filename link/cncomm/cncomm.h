// CnComm: a serial port with a watch thread that reports arriving bytes.
//
// The watch thread waits in poll() on the port and on an eventfd; EndWatch
// signals the eventfd and joins the thread. When the device vanishes (a
// hang-up or a read error) the thread ends instead of polling a dead port;
// the port stays open until Close, so the next write fails.
//
// A sender that waits for a reply takes the read turn (read_turn.h) and
// receives on its own thread meanwhile; the watch thread then rests.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/serial_port.h"
#include "port_wait.h"
#include "read_turn.h"

namespace zentrac {

class CnComm {
public:
    static constexpr std::chrono::milliseconds kWriteBudget{2000};

    explicit CnComm(bool start_watch_on_open);
    // Subclasses close the port in their own destructor, so that the watch
    // thread never calls into a half-destroyed object.
    virtual ~CnComm();
    CnComm(const CnComm&) = delete;
    CnComm& operator=(const CnComm&) = delete;

    bool IsOpen() const { return port_.is_open(); }
    // Stores the port number and resolves its device path.
    void SetPortName(int port);
    int Port() const { return dwPort; }
    const std::string& PortName() const { return port_name_; }

    // Opens port 1 to 1024 in the link's line settings and, when asked for at
    // construction, starts the watch thread. Any port already open is closed.
    bool Open(int port);
    virtual void Close();

    // What is queued, at most size bytes; 0 when nothing is or the port is closed.
    std::size_t Read(std::uint8_t* data, std::size_t size);
    // Writes within kWriteBudget.
    qm::WriteOutcome Write(std::span<const std::uint8_t> bytes);

    bool BeginWatch();
    bool EndWatch();
    // Makes a running watch thread end; safe from any thread.
    void Interrupt();

    // The sender's side of the read turn: TakeReadTurn receives what is
    // queued already when asked; ReceiveUntil receives until done(), the
    // deadline, Interrupt or the device's loss.
    void TakeReadTurn(bool take_queued);
    void ReceiveUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done);
    void GiveReadTurn();

    bool Watching() const { return watching_.load(); }
    // True once the watch thread has seen the device vanish.
    bool DeviceLost() const { return lost_.load(); }
    // Waits until no watch thread runs, at most limit; true when none does.
    bool WaitWatchEnded(std::chrono::milliseconds limit) const;

protected:
    virtual bool OpenPort();
    virtual bool SetupPort();
    // A new byte stream begins; runs before the watch thread starts.
    virtual void OnOpened() {}
    // Bytes are queued; runs on the thread that holds the read turn (the
    // watch thread or a sender) and should Read them.
    virtual void OnReceive() = 0;

private:
    void WatchThread();
    void WatchEnded();
    // Receives what poll reported; false once the device has gone.
    bool Received(int events);

    int dwPort = 0;
    std::string port_name_;
    qm::SerialPort port_;
    const bool start_watch_on_open_;
    int wake_fd_ = -1;
    PortWait reply_wait_;
    ReadTurn turn_;
    std::thread watch_;
    std::atomic<bool> watching_{false};
    std::atomic<bool> lost_{false};
    mutable std::mutex watch_mutex_;
    mutable std::condition_variable watch_ended_;
};

} // namespace zentrac
