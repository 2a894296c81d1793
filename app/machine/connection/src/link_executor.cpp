/*
 * Runs posted tasks one at a time on a single thread. The mutex guards the queue and counters;
 * wake_ tells the loop of new work, a release or a stop, and idle_ tells waiters that a task has
 * ended.
 */
#include "machine/link_executor.h"

namespace machine {

// thread_ is declared last, so the other members exist before Loop starts.
LinkExecutor::LinkExecutor(ResultPoster& poster) : poster_(poster), thread_([this] { Loop(); }) {}

LinkExecutor::~LinkExecutor()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LinkExecutor::Post(TaskKind kind, std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        if (kind == TaskKind::Long)
            ++longTasks_;
        queue_.push_back(Task{kind, std::move(task)});
    }
    wake_.notify_all();
}

void LinkExecutor::Reserve()
{
    std::unique_lock lock(mutex_);
    // Counted before the wait, so no further task starts once the current one ends. A task must
    // not call this: it would wait for itself.
    ++reservations_;
    idle_.wait(lock, [this] { return !running_; });
}

void LinkExecutor::Release()
{
    {
        std::lock_guard lock(mutex_);
        if (reservations_ > 0)
            --reservations_;
    }
    wake_.notify_all();
}

bool LinkExecutor::Reserved() const
{
    std::lock_guard lock(mutex_);
    return reservations_ > 0;
}

bool LinkExecutor::Busy() const
{
    std::lock_guard lock(mutex_);
    return reservations_ > 0 || longTasks_ > 0;
}

void LinkExecutor::Drain()
{
    std::unique_lock lock(mutex_);
    // A reservation also ends the wait, because queued tasks cannot run until it is released.
    idle_.wait(lock, [this] { return (queue_.empty() || reservations_ > 0) && !running_; });
}

void LinkExecutor::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && reservations_ == 0); });
        // A stop first runs what is queued, unless a reservation stands; then those tasks are
        // dropped.
        if (stopping_ && (queue_.empty() || reservations_ > 0))
            return;
        Task task = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        // Unlocked while the task runs, so it can post further tasks.
        lock.unlock();
        task.run();
        lock.lock();
        running_ = false;
        if (task.kind == TaskKind::Long)
            --longTasks_;
        idle_.notify_all();
    }
}

} // namespace machine
