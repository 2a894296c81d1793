/*
 * Runs a serial port whose input is shared by a background watch thread and a caller that waits
 * for a reply. The thread polls the port and passes its events to Received, which calls OnReceive
 * for data; ReceiveUntil and TakeReadTurn bring the caller to the same place, with turn_ deciding
 * who reads. A failed read or a hang-up sets lost_, which ends these loops until the next Open
 * clears it.
 */
#include "cncomm.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/com_ports.h"

namespace zentrac {

CnComm::CnComm(bool start_watch_on_open)
    : start_watch_on_open_(start_watch_on_open), wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      reply_wait_(wake_fd_)
{
}

CnComm::~CnComm()
{
    Close();
    if (wake_fd_ >= 0)
        ::close(wake_fd_);
}

void CnComm::SetPortName(int port)
{
    dwPort = port;
    port_name_ = qm::ComPortPath(port);
}

bool CnComm::Open(int port)
{
    if (port < qm::kMinComPort || port > qm::kMaxComPort)
        return false;
    // Comes after the range check, so a bad number leaves an open port as it is.
    Close();
    SetPortName(port);
    if (!OpenPort())
        return false;
    if (!SetupPort()) {
        Close();
        return false;
    }
    lost_ = false;
    reply_wait_.watch(port_.fd());
    OnOpened();
    if (start_watch_on_open_ && !BeginWatch()) {
        Close();
        return false;
    }
    return true;
}

bool CnComm::OpenPort()
{
    return !port_name_.empty() && port_.open(port_name_) == qm::SerialOpenResult::Ok;
}

bool CnComm::SetupPort()
{
    port_.purge();
    return true;
}

void CnComm::Close()
{
    if (!IsOpen())
        return;
    // The watch ends first, because its thread polls the descriptor that is closed below.
    EndWatch();
    reply_wait_.forget();
    port_.close();
}

std::size_t CnComm::Read(std::uint8_t* data, std::size_t size)
{
    if (!IsOpen())
        return 0;
    const long n = port_.read_some(data, size);
    if (n < 0) {
        lost_ = true;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

qm::WriteOutcome CnComm::Write(std::span<const std::uint8_t> bytes)
{
    if (!IsOpen())
        return {};
    return port_.write(bytes, kWriteBudget);
}

bool CnComm::BeginWatch()
{
    if (watch_.joinable() || wake_fd_ < 0 || !turn_.valid() || !IsOpen())
        return false;
    turn_.restart();
    // Set before the thread starts, so WaitWatchEnded cannot take a starting watch for an ended
    // one.
    watching_ = true;
    try {
        watch_ = std::thread([this] { WatchThread(); });
    } catch (const std::system_error&) {
        watching_ = false;
        return false;
    }
    return true;
}

void CnComm::Interrupt()
{
    turn_.stop();
    if (wake_fd_ < 0)
        return;
    const std::uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
}

bool CnComm::EndWatch()
{
    if (!watch_.joinable())
        return false;
    Interrupt();
    // A handler on the watch thread may get here, and a thread cannot join itself.
    if (watch_.get_id() == std::this_thread::get_id())
        watch_.detach();
    else
        watch_.join();
    // A count left in the descriptor would stop the next watch at its first poll.
    std::uint64_t drained = 0;
    (void)!::read(wake_fd_, &drained, sizeof drained);
    return true;
}

bool CnComm::WaitWatchEnded(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(watch_mutex_);
    return watch_ended_.wait_for(lock, limit, [this] { return !watching_.load(); });
}

void CnComm::WatchThread()
{
    pollfd fds[3] = {{port_.fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}, {turn_.wake_fd(), POLLIN, 0}};
    while (turn_.wait_for_turn()) {
        if (turn_.poll_stream(fds, 3) < 0 || fds[1].revents != 0)
            break;
        if (fds[0].revents == 0)
            continue;
        const auto lock = turn_.background_read();
        if (lock.owns_lock() && !Received(fds[0].revents))
            break;
    }
    WatchEnded();
}

bool CnComm::Received(int events)
{
    // Data goes first, so bytes that arrive together with a hang-up are still delivered.
    if ((events & POLLIN) != 0)
        OnReceive();
    if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        lost_ = true;
    return !lost_;
}

void CnComm::TakeReadTurn(bool take_queued)
{
    turn_.take();
    if (!take_queued || !IsOpen())
        return;
    // A deadline of now means no waiting, and the limit keeps a steady stream from holding the
    // caller.
    for (int chunk = 0; chunk < ReadTurn::kMaxQueuedChunks; ++chunk) {
        const int events = WaitReady(port_.fd(), wake_fd_, std::chrono::steady_clock::now());
        if (events <= 0 || !Received(events))
            return;
    }
}

void CnComm::ReceiveUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done)
{
    if (!IsOpen())
        return;
    while (!done() && !lost_) {
        const int events = reply_wait_.wait(deadline);
        if (events <= 0 || !Received(events))
            return;
    }
}

void CnComm::GiveReadTurn()
{
    turn_.give_back();
}

void CnComm::WatchEnded()
{
    // Changing the flag under the mutex keeps a waiter from missing the notice between its check
    // and its sleep.
    std::lock_guard lock(watch_mutex_);
    watching_ = false;
    watch_ended_.notify_all();
}

} // namespace zentrac
