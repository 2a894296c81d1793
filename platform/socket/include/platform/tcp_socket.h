// Small TCP stream helpers over POSIX sockets.
//
// Descriptors are owned by UniqueFd; -1 means "no socket". Sends never raise
// SIGPIPE (MSG_NOSIGNAL) and every call retries on EINTR.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qm {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

enum class ConnectResult { Ok, NoSocket, BadAddress, Failed };

// Parses strict dotted IPv4 text ("a.b.c.d") into a network-order address.
bool parse_ipv4(const char* text, std::uint32_t& network_order);

// Formats a network-order IPv4 address as dotted text.
std::string format_ipv4(std::uint32_t network_order);

// Connects a stream socket to host:port, giving up after limit.
ConnectResult tcp_connect(const char* host, std::uint16_t port, std::chrono::milliseconds limit,
                          UniqueFd& out);

// Sends every byte or fails; false on any error (peer gone, shut down).
bool send_all(int fd, const std::uint8_t* data, std::size_t size);

// Receives up to size bytes: the count, 0 at end of stream, -1 on error.
long recv_some(int fd, std::uint8_t* data, std::size_t size);

// Wakes every thread blocked on fd (receive, accept) without closing it.
void shutdown_both(int fd);

void set_no_delay(int fd);

// Listens on ip:port (port 0 picks a free one); bound_port receives the port.
UniqueFd tcp_listen(const char* ip, std::uint16_t port, std::uint16_t& bound_port);

// Accepts one connection; an invalid UniqueFd once the listener is shut down.
UniqueFd tcp_accept(int listen_fd);

} // namespace qm
