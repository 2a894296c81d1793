/*
 * Hands the reading of one stream back and forth between a background reader and a sender. The
 * reader loops through wait_for_turn, poll_stream and background_read, while a sender brackets its
 * reads with take and give_back. mutex_ guards the flags and is held through a background read, so
 * take blocks until that read ends; the eventfd only breaks the reader's endless poll.
 */
#include "read_turn.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace zentrac {

ReadTurn::ReadTurn() : wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReadTurn::~ReadTurn()
{
    if (wake_fd_ >= 0)
        ::close(wake_fd_);
}

void ReadTurn::wake()
{
    const std::uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
}

void ReadTurn::restart()
{
    std::lock_guard lock(mutex_);
    stopped_ = false;
    polling_ = false;
    std::uint64_t drained = 0;
    (void)!::read(wake_fd_, &drained, sizeof drained);
}

void ReadTurn::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopped_wake_.notify_all();
    wake();
}

bool ReadTurn::wait_for_turn()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_)
            return false;
        // A request that began and ended during the rest leaves held_ false but takes_ above 0,
        // which costs another full kRest.
        if (!held_ && takes_ == 0)
            break;
        takes_ = 0;
        stopped_wake_.wait_for(lock, kRest, [this] { return stopped_; });
    }
    // Set under the lock, so a take from here on writes the eventfd; its count stays readable even
    // if poll has not started yet, and the wake-up is not lost.
    polling_ = true;
    return true;
}

int ReadTurn::poll_stream(pollfd* fds, nfds_t count)
{
    int rc = 0;
    do {
        rc = ::poll(fds, count, -1);
    } while (rc < 0 && errno == EINTR);
    polled();
    return rc;
}

void ReadTurn::polled()
{
    std::lock_guard lock(mutex_);
    polling_ = false;
    std::uint64_t drained = 0;
    (void)!::read(wake_fd_, &drained, sizeof drained);
}

std::unique_lock<std::mutex> ReadTurn::background_read()
{
    std::unique_lock lock(mutex_);
    if (held_ || stopped_)
        lock.unlock();
    return lock;
}

void ReadTurn::take()
{
    std::lock_guard lock(mutex_);
    held_ = true;
    ++takes_;
    if (polling_)
        wake();
}

void ReadTurn::give_back()
{
    std::lock_guard lock(mutex_);
    held_ = false;
}

timespec TimeLeft(std::chrono::steady_clock::time_point deadline)
{
    // A negative limit would make ppoll fail with EINVAL, so a passed deadline becomes a zero
    // wait.
    const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

int WaitReady(int fd, int stop_fd, std::chrono::steady_clock::time_point deadline)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const nfds_t count = stop_fd >= 0 ? 2 : 1;
    for (;;) {
        const timespec limit = TimeLeft(deadline);
        const int rc = ::ppoll(fds, count, &limit, nullptr);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0 || (count == 2 && fds[1].revents != 0))
            return -1;
        return rc == 0 ? 0 : fds[0].revents;
    }
}

} // namespace zentrac
