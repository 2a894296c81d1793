// Whose turn it is to read a link's incoming bytes.
//
// While a request waits for its reply, the sender's own thread reads and
// parses the stream, so a reply costs one wake-up and no hand-off between
// threads. The transport's background reader reads only while no request
// is outstanding, for unsolicited frames and to notice a hang-up; after a
// request it rests until a whole rest period has passed without one, so
// back-to-back requests never wake it.
//
// The background reader reads only under the lock that background_read()
// returns, and only while no sender holds the turn; a sender reads only
// between take() and give_back(). So the stream and the parser behind it
// have one reader at a time.
#pragma once

#include <poll.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zentrac {

class ReadTurn {
public:
    static constexpr std::chrono::milliseconds kRest{20};
    // What a sender reads of the bytes already queued before its request,
    // at most, in chunks: enough for any backlog a controller builds up,
    // and a bound should one keep sending.
    static constexpr int kMaxQueuedChunks = 64;

    ReadTurn();
    ~ReadTurn();
    ReadTurn(const ReadTurn&) = delete;
    ReadTurn& operator=(const ReadTurn&) = delete;

    // False when the wake-up descriptor could not be made.
    bool valid() const { return wake_fd_ >= 0; }
    // Polled by the background reader beside the stream: readable when a
    // sender wants the turn or the reader is to stop.
    int wake_fd() const { return wake_fd_; }

    // Before a background reader starts.
    void restart();
    // Makes the background reader leave at its next step; any thread.
    void stop();

    // Background reader: waits while a sender holds the turn or has held
    // it within the last rest period, then marks the reader as polling;
    // false once stopped.
    bool wait_for_turn();
    // Background reader: polls fds (the stream first, wake_fd() among
    // them) without a time limit and clears the wake-up; poll's result.
    int poll_stream(pollfd* fds, nfds_t count);
    // Background reader: the lock to read under, or an unlocked one when a
    // sender has taken the turn meanwhile or the reader is stopped.
    std::unique_lock<std::mutex> background_read();

    // Sender: takes the turn (after a background read in progress ends)
    // and wakes the reader out of its poll.
    void take();
    void give_back();

private:
    void wake();
    void polled();

    int wake_fd_ = -1;
    std::mutex mutex_;
    std::condition_variable stopped_wake_;
    bool stopped_ = false;
    bool held_ = false;
    bool polling_ = false;
    std::uint64_t takes_ = 0;
};

// The time from now to deadline, none once it has passed.
timespec TimeLeft(std::chrono::steady_clock::time_point deadline);

// Waits until fd is ready, at most until deadline (a deadline passed polls
// once): its poll events (POLLIN when bytes are queued, POLLHUP or POLLERR
// when the stream has ended), 0 at the deadline, -1 when stop_fd (if not
// -1) became readable or poll failed.
int WaitReady(int fd, int stop_fd, std::chrono::steady_clock::time_point deadline);

} // namespace zentrac
