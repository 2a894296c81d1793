// The sender's wait on a serial port for its reply: one epoll set that holds
// the port and the wake-up descriptor, built once per open, so that a wait
// is one call that registers nothing on either of them.
#pragma once

#include <chrono>

namespace zentrac {

class PortWait {
public:
    // stop_fd: readable once the wait is to end at once (may be -1).
    explicit PortWait(int stop_fd);
    ~PortWait();
    PortWait(const PortWait&) = delete;
    PortWait& operator=(const PortWait&) = delete;

    // The port just opened, and before it closes; never during a wait.
    void watch(int port_fd);
    void forget();

    // As WaitReady (read_turn.h) on the port and stop_fd: the port's poll
    // events, 0 at the deadline, -1 when stop_fd became readable or the
    // wait failed.
    int wait(std::chrono::steady_clock::time_point deadline) const;

private:
    int epoll_fd_ = -1;
    int stop_fd_;
    int port_fd_ = -1;
    bool port_in_set_ = false;
};

} // namespace zentrac
