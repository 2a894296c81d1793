// TCP transport of the simulated controller: listens on an address (port 0
// picks a free one), serves one connection at a time and accepts the next
// when it ends, so reconnects can be tested.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/tcp_socket.h"
#include "sim_controller.h"

namespace sim {

class SimTcpServer {
public:
    explicit SimTcpServer(SimController& controller, const char* ip = "127.0.0.1", std::uint16_t port = 0);
    ~SimTcpServer();
    SimTcpServer(const SimTcpServer&) = delete;
    SimTcpServer& operator=(const SimTcpServer&) = delete;

    bool listening() const { return listener_.valid(); }
    std::uint16_t port() const { return port_; }
    // Closes the connection in progress, as a controller that goes away.
    void hang_up();
    // Writes bytes on the connection in progress between two answers (an
    // unsolicited function-71 message); false when none is open.
    bool send_unsolicited(std::span<const std::uint8_t> bytes);
    void stop();

private:
    class Connection;
    void accept_loop();
    void serve(qm::UniqueFd socket);

    SimController& controller_;
    qm::UniqueFd listener_;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int current_ = -1; // descriptor being served
    std::mutex write_mutex_; // whole frames only, from either thread
};

} // namespace sim
