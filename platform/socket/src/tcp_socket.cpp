/*
 * Opens, accepts and uses IPv4 stream sockets, with addresses taken as dotted text. A socket being
 * set up sits in a local UniqueFd, so an early return closes it, and tcp_connect replaces the
 * caller's descriptor only after full success. Connecting runs in non-blocking mode to bound the
 * wait; the socket is then made blocking, because send_all treats a full send buffer on a
 * non-blocking one as a failure. To stop a thread blocked on a descriptor, call shutdown_both
 * first and close afterwards.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm {

// The move assignment and the destructor both end here. The new descriptor must not be the one
// already held, since that one is closed first.
void UniqueFd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

bool parse_ipv4(const char* text, std::uint32_t& network_order)
{
    if (text == nullptr)
        return false;
    in_addr addr{};
    // Malformed text gives 0, so anything but 1 is refused and network_order keeps its old value.
    if (::inet_pton(AF_INET, text, &addr) != 1)
        return false;
    network_order = addr.s_addr;
    return true;
}

std::string format_ipv4(std::uint32_t network_order)
{
    in_addr addr{};
    addr.s_addr = network_order;
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &addr, text, sizeof text) == nullptr)
        return {};
    return text;
}

namespace {

sockaddr_in make_address(std::uint32_t network_order, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = network_order;
    return sa;
}

bool set_blocking(int fd, bool blocking)
{
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    // Only O_NONBLOCK changes; the other status flags are written back as read.
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

// Waits for a non-blocking connect to finish; true when it succeeded.
bool finish_connect(int fd, std::chrono::milliseconds limit)
{
    // A fixed deadline keeps signals from extending the limit: with 1000 ms and an interruption
    // after 300, the next poll waits about 700.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        // poll reports a refused connection as ready too, so the pending socket error decides; 0
        // means connected.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            return false;
        return err == 0;
    }
}

} // namespace

ConnectResult tcp_connect(const char* host, std::uint16_t port, std::chrono::milliseconds limit,
                          UniqueFd& out)
{
    std::uint32_t addr = 0;
    if (!parse_ipv4(host, addr))
        return ConnectResult::BadAddress;
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid())
        return ConnectResult::NoSocket;
    sockaddr_in sa = make_address(addr, port);
    int r = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    // A connect can also finish at once with 0, and then there is nothing to wait for.
    if (r != 0 && errno != EINPROGRESS)
        return ConnectResult::Failed;
    if (r != 0 && !finish_connect(fd.get(), limit))
        return ConnectResult::Failed;
    if (!set_blocking(fd.get(), true))
        return ConnectResult::Failed;
    out = std::move(fd);
    return ConnectResult::Ok;
}

bool send_all(int fd, const std::uint8_t* data, std::size_t size)
{
    if (fd < 0)
        return false;
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // send may take only part: of 1000 bytes with 600 taken, the next call gets the last 400.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long recv_some(int fd, std::uint8_t* data, std::size_t size)
{
    for (;;) {
        ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

void shutdown_both(int fd)
{
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void set_no_delay(int fd)
{
    // Turns off Nagle's algorithm, so small writes do not wait for earlier data to be
    // acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

UniqueFd tcp_listen(const char* ip, std::uint16_t port, std::uint16_t& bound_port)
{
    std::uint32_t addr = 0;
    if (!parse_ipv4(ip, addr))
        return {};
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    // Lets a restarted listener bind while old connections on the port are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = make_address(addr, port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        return {};
    if (::listen(fd.get(), 8) != 0)
        return {};
    // Reads the address back, since with port 0 the kernel picks the number during bind.
    socklen_t len = sizeof sa;
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return {};
    bound_port = ntohs(sa.sin_port);
    return fd;
}

UniqueFd tcp_accept(int listen_fd)
{
    for (;;) {
        int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        // ECONNABORTED concerns one client that left before it was accepted, so the listener
        // carries on.
        if (fd < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        return UniqueFd(fd);
    }
}

} // namespace qm
