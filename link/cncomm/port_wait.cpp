/*
 * Waits on the port and the stop descriptor through one epoll set. The constructor registers the
 * stop descriptor once, while watch and forget swap the port in and out. If the set cannot be
 * built, wait falls back to WaitReady.
 */
#include "port_wait.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "read_turn.h"

namespace zentrac {

// The port's events are handed on as poll events.
static_assert(EPOLLIN == POLLIN && EPOLLHUP == POLLHUP && EPOLLERR == POLLERR);

PortWait::PortWait(int stop_fd) : epoll_fd_(::epoll_create1(EPOLL_CLOEXEC)), stop_fd_(stop_fd)
{
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = stop_fd_;
    if (epoll_fd_ >= 0 && stop_fd_ >= 0 && ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, stop_fd_, &ev) != 0) {
        ::close(epoll_fd_);
        // Keeps port_in_set_ false in every later watch, which selects the fallback.
        epoll_fd_ = -1;
    }
}

PortWait::~PortWait()
{
    if (epoll_fd_ >= 0)
        ::close(epoll_fd_);
}

void PortWait::watch(int port_fd)
{
    forget();
    port_fd_ = port_fd;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = port_fd;
    port_in_set_ = epoll_fd_ >= 0 && ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, port_fd, &ev) == 0;
}

void PortWait::forget()
{
    // Needs the old port_fd_, so the fields are reset only afterwards.
    if (port_in_set_)
        (void)::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, port_fd_, nullptr);
    port_in_set_ = false;
    port_fd_ = -1;
}

int PortWait::wait(std::chrono::steady_clock::time_point deadline) const
{
    if (!port_in_set_)
        return WaitReady(port_fd_, stop_fd_, deadline);
    for (;;) {
        const timespec limit = TimeLeft(deadline);
        epoll_event events[2]{};
        const int n = ::epoll_pwait2(epoll_fd_, events, 2, &limit, nullptr);
        // A signal restarts the wait with the remaining time computed anew.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        int port_events = 0;
        for (int i = 0; i < n; ++i) {
            // Stop wins over port events from the same call, whichever is listed first.
            if (events[i].data.fd == stop_fd_)
                return -1;
            port_events = static_cast<int>(events[i].events);
        }
        return port_events;
    }
}

} // namespace zentrac
