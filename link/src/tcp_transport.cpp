#include "tcp_transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "engine_codes.h"
#include "zentrac/zentrac.h"

namespace zentrac {
namespace {

// A receive time-out runs on the kernel's timer wheel: it counts in ticks
// (up to 10 ms) and may end up to an eighth of its length late. So a
// blocking receive waits at most seven eighths of the time left, less a
// margin, and the rest is polled, which keeps the deadline exact. The
// time-out moves in whole steps, so that one value set on the socket
// serves every request of a constant reply time-out.
constexpr std::chrono::milliseconds kTimeoutMargin{20};
constexpr std::chrono::milliseconds kTimeoutStep{10};

std::chrono::milliseconds blocking_part(std::chrono::milliseconds left)
{
    const std::chrono::milliseconds part = (left - kTimeoutMargin) * 7 / 8;
    return part - part % kTimeoutStep;
}

} // namespace

TcpTransport::TcpTransport(std::string host, std::uint16_t port,
                           std::chrono::milliseconds connect_limit)
    : host_(std::move(host)), port_(port), connect_limit_(connect_limit)
{
}

TcpTransport::~TcpTransport()
{
    close();
}

int TcpTransport::open(ByteSink& sink)
{
    close();
    if (!turn_.valid())
        return LINK_ERR_RESOURCES;
    switch (qm::tcp_connect(host_.c_str(), port_, connect_limit_, socket_)) {
    case qm::ConnectResult::Ok:
        break;
    case qm::ConnectResult::NoSocket:
        return LINK_ERR_RESOURCES;
    case qm::ConnectResult::BadAddress:
    case qm::ConnectResult::Failed:
        return LINK_ERR_TCP_CONNECT;
    }
    qm::set_no_delay(socket_.get());
    receive_timeout_ = std::chrono::milliseconds(0);
    sink.on_stream_start();
    sink_ = &sink;
    turn_.restart();
    try {
        receiving_ = true;
        receiver_ = std::thread([this, &sink] { receive_loop(sink); });
    } catch (const std::system_error&) {
        receiving_ = false;
        socket_.reset();
        return LINK_ERR_RESOURCES;
    }
    return LINK_OK;
}

void TcpTransport::receive_loop(ByteSink& sink)
{
    std::array<std::uint8_t, kMaxFrame> buffer{};
    pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {turn_.wake_fd(), POLLIN, 0}};
    while (turn_.wait_for_turn()) {
        if (turn_.poll_stream(fds, 2) < 0)
            break;
        if (fds[0].revents == 0)
            continue;
        const auto lock = turn_.background_read();
        if (!lock.owns_lock())
            continue;
        const long n = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0)
            sink.on_bytes({buffer.data(), static_cast<std::size_t>(n)});
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
    receiving_ = false;
}

long TcpTransport::read_queued()
{
    for (;;) {
        const long n = ::recv(socket_.get(), sender_buffer_.data(), sender_buffer_.size(), MSG_DONTWAIT);
        if (n > 0) {
            sink_->on_bytes({sender_buffer_.data(), static_cast<std::size_t>(n)});
            return n;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

// Bytes that came in before the request are read now when asked, as the
// receive thread would have read them, so that they never pass for its
// reply.
void TcpTransport::begin_reply_wait(bool take_queued)
{
    turn_.take();
    if (!take_queued || !socket_.valid() || sink_ == nullptr)
        return;
    for (int chunk = 0; chunk < ReadTurn::kMaxQueuedChunks && read_queued() > 0; ++chunk) {
    }
}

void TcpTransport::read_reply_until(std::chrono::steady_clock::time_point deadline,
                                    const std::function<bool()>& done)
{
    if (!socket_.valid() || sink_ == nullptr)
        return;
    for (bool first = true; !done(); first = false) {
        if (receive_before(deadline, first) < 0)
            return;
    }
}

long TcpTransport::receive_before(std::chrono::steady_clock::time_point deadline, bool first)
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::floor<milliseconds>(deadline - std::chrono::steady_clock::now());
    const milliseconds wait = blocking_part(left);
    bool blocking = left >= 2 * kTimeoutMargin;
    if (blocking && wait != receive_timeout_)
        blocking = first ? set_receive_timeout(wait) : receive_timeout_.count() > 0 && receive_timeout_ < wait;
    if (!blocking) {
        if (WaitReady(socket_.get(), -1, deadline) <= 0)
            return -1;
        return read_queued();
    }
    const long n = ::recv(socket_.get(), sender_buffer_.data(), sender_buffer_.size(), 0);
    if (n > 0) {
        sink_->on_bytes({sender_buffer_.data(), static_cast<std::size_t>(n)});
        return n;
    }
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

bool TcpTransport::set_receive_timeout(std::chrono::milliseconds limit)
{
    const timeval tv{static_cast<time_t>(limit.count() / 1000), static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    if (::setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return false;
    receive_timeout_ = limit;
    return true;
}

void TcpTransport::end_reply_wait()
{
    turn_.give_back();
}

int TcpTransport::send(std::span<const std::uint8_t> frame)
{
    if (!socket_.valid())
        return LINK_ERR_NO_TRANSPORT;
    return qm::send_all(socket_.get(), frame.data(), frame.size()) ? LINK_OK : LINK_ERR_TCP_SEND;
}

void TcpTransport::interrupt()
{
    qm::shutdown_both(socket_.get());
}

void TcpTransport::close()
{
    interrupt();
    turn_.stop();
    if (receiver_.joinable())
        receiver_.join();
    socket_.reset();
}

} // namespace zentrac
