/*
 * Serves the simulated controller over TCP from one background thread, which accepts a connection,
 * feeds its bytes to the controller and returns to accepting when it ends. The controller answers
 * through the connection object on that same thread. One mutex guards the stop flag and the served
 * descriptor, a second keeps writes from interleaving. Other threads only shut a socket down,
 * which wakes the blocked receive or accept; closing is left to its owner.
 */
#include "sim_tcp.h"

#include <array>

namespace sim {

class SimTcpServer::Connection final : public ReplyChannel {
public:
    Connection(SimTcpServer& server, int fd) : server_(server), fd_(fd) {}

    void write(std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(server_.write_mutex_);
        if (!closed_ && !qm::send_all(fd_, bytes.data(), bytes.size()))
            closed_ = true;
    }
    void pause(std::chrono::milliseconds d) override
    {
        std::unique_lock lock(server_.mutex_);
        server_.wake_.wait_for(lock, d, [this] { return server_.stopping_; });
    }
    void hang_up() override
    {
        qm::shutdown_both(fd_);
        closed_ = true;
    }
    bool closed() const override { return closed_; }

private:
    SimTcpServer& server_;
    int fd_;
    bool closed_ = false;
};

SimTcpServer::SimTcpServer(SimController& controller, const char* ip, std::uint16_t port)
    : controller_(controller)
{
    listener_ = qm::tcp_listen(ip, port, port_);
    if (listener_.valid())
        acceptor_ = std::thread([this] { accept_loop(); });
}

SimTcpServer::~SimTcpServer()
{
    stop();
}

void SimTcpServer::accept_loop()
{
    for (;;) {
        qm::UniqueFd socket = qm::tcp_accept(listener_.get());
        if (!socket.valid())
            return;
        {
            std::lock_guard lock(mutex_);
            // Checked under the lock stop() takes, so a socket accepted during a stop is either
            // dropped here or already published for stop() to shut down.
            if (stopping_)
                return;
            current_ = socket.get();
        }
        qm::set_no_delay(socket.get());
        serve(std::move(socket));
    }
}

void SimTcpServer::serve(qm::UniqueFd socket)
{
    Connection channel(*this, socket.get());
    controller_.on_connect();
    std::array<std::uint8_t, 4096> buffer{};
    while (!channel.closed()) {
        long n = qm::recv_some(socket.get(), buffer.data(), buffer.size());
        if (n <= 0)
            break;
        controller_.on_bytes({buffer.data(), static_cast<std::size_t>(n)}, channel);
    }
    {
        // Withdrawn before the close, or another thread could write to a reused descriptor number.
        std::lock_guard lock(mutex_);
        current_ = -1;
    }
    socket.reset();
    controller_.on_disconnect();
}

void SimTcpServer::hang_up()
{
    std::lock_guard lock(mutex_);
    qm::shutdown_both(current_);
}

bool SimTcpServer::send_unsolicited(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    if (current_ < 0)
        return false;
    // Taken after mutex_, which stays held so serve() can't close the descriptor during the send.
    std::lock_guard write_lock(write_mutex_);
    return qm::send_all(current_, bytes.data(), bytes.size());
}

void SimTcpServer::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        qm::shutdown_both(current_);
    }
    wake_.notify_all();
    qm::shutdown_both(listener_.get());
    if (acceptor_.joinable())
        acceptor_.join();
    // Closed after the join, since accept_loop() uses it until then.
    listener_.reset();
}

} // namespace sim
