// TCP transport: RTU frames over one stream to the controller, no Modbus TCP
// header. A sender waiting for its reply reads the socket itself, in a
// blocking receive that the socket's receive time-out bounds; between
// requests a receive thread feeds the parser (read_turn.h).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine_codes.h"
#include "link_transport.h"
#include "read_turn.h"
#include "platform/tcp_socket.h"

namespace zentrac {

class TcpTransport final : public LinkTransport {
public:
    TcpTransport(std::string host, std::uint16_t port, std::chrono::milliseconds connect_limit);
    ~TcpTransport() override;

    int open(ByteSink& sink) override;
    int send(std::span<const std::uint8_t> frame) override;
    bool wants_keep_alive() const override { return true; }
    void interrupt() override;
    void close() override;
    void begin_reply_wait(bool take_queued) override;
    void read_reply_until(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done) override;
    void end_reply_wait() override;

    // True while the receive thread runs (it ends when the peer hangs up).
    bool receiving() const { return receiving_.load(); }

private:
    void receive_loop(ByteSink& sink);
    // Reads one chunk of what is queued now on the sender's thread and
    // hands it to the sink: its size, 0 when nothing is queued, -1 once the
    // stream has ended or failed.
    long read_queued();
    // Receives on the sender's thread until bytes come or the deadline
    // draws near, then polls the rest of the time: its size, 0 when nothing
    // came yet, -1 at the deadline or once the stream has ended or failed.
    // The first receive of a reply wait may set a new receive time-out;
    // later ones use the one set when it ends in time, else poll.
    long receive_before(std::chrono::steady_clock::time_point deadline, bool first);
    // The receive time-out of the sender's blocking receive; false when the
    // socket refuses it.
    bool set_receive_timeout(std::chrono::milliseconds limit);

    ByteSink* sink_ = nullptr;
    ReadTurn turn_;
    std::array<std::uint8_t, kMaxFrame> sender_buffer_{};
    std::string host_;
    std::uint16_t port_;
    std::chrono::milliseconds connect_limit_;
    qm::UniqueFd socket_;
    std::chrono::milliseconds receive_timeout_{0}; // 0: none set on socket_
    std::thread receiver_;
    std::atomic<bool> receiving_{false};
};

} // namespace zentrac
