// The one thread that talks to the controller for machine control.
//
// Tasks run in the order they were posted (a jog's start before its stop).
// Each task's result goes back through a ResultPoster, normally onto the UI
// thread, which therefore never waits on the link. The worker's jobs take
// a reservation: the executor finishes its current task and then parks
// until the reservation is released, and the job owns the link meanwhile.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace machine {

// Carries a finished task's result to the thread that wants it.
class ResultPoster {
public:
    virtual ~ResultPoster() = default;
    virtual void Post(std::function<void()> deliver) = 0;
};

// Delivers at once on the executor's thread (tests, tools without a UI).
class DirectPoster final : public ResultPoster {
public:
    void Post(std::function<void()> deliver) override { deliver(); }
};

enum class TaskKind { Short, Long };

class LinkExecutor {
public:
    explicit LinkExecutor(ResultPoster& poster);
    ~LinkExecutor();
    LinkExecutor(const LinkExecutor&) = delete;
    LinkExecutor& operator=(const LinkExecutor&) = delete;

    // Queues work; its result reaches done() through the poster.
    template <typename Work, typename Done>
    void Run(TaskKind kind, Work work, Done done)
    {
        Post(kind, [this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            poster_.Post([done = std::move(done), result = std::move(result)]() mutable { done(result); });
        });
    }
    // Queues work without a result.
    void Post(TaskKind kind, std::function<void()> task);

    // Parks the executor after its current task; returns once it is parked.
    void Reserve();
    void Release();
    bool Reserved() const;
    // True while reserved or while a long task is queued or running: the
    // poll, the device check and the machine buttons skip then.
    bool Busy() const;
    // Waits until every task queued so far has run (tests, shutdown).
    void Drain();

private:
    struct Task {
        TaskKind kind;
        std::function<void()> run;
    };
    void Loop();

    ResultPoster& poster_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    int reservations_ = 0;
    int longTasks_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// A reservation held for a scope.
class LinkReservation {
public:
    explicit LinkReservation(LinkExecutor& executor) : executor_(executor) { executor_.Reserve(); }
    ~LinkReservation() { executor_.Release(); }
    LinkReservation(const LinkReservation&) = delete;
    LinkReservation& operator=(const LinkReservation&) = delete;

private:
    LinkExecutor& executor_;
};

} // namespace machine
