// TCP transport: RTU frames over one stream to the controller, no Modbus TCP
// header, with a receive thread that feeds the parser.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "link_transport.h"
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

    // True while the receive thread runs (it ends when the peer hangs up).
    bool receiving() const { return receiving_.load(); }

private:
    void receive_loop(ByteSink& sink);

    std::string host_;
    std::uint16_t port_;
    std::chrono::milliseconds connect_limit_;
    qm::UniqueFd socket_;
    std::thread receiver_;
    std::atomic<bool> receiving_{false};
};

} // namespace zentrac
