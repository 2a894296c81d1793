// The link executor: order, results through the poster, reservations.
#include "machine/link_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "connection_fixture.h"

namespace {

using machine::LinkExecutor;
using machine::TaskKind;

// Keeps results until the test delivers them, as a UI thread's queue would.
class QueuedPoster final : public machine::ResultPoster {
public:
    void Post(std::function<void()> deliver) override
    {
        // Post is called from the executor's thread while the test may be emptying the queue.
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(deliver));
    }
    std::size_t DeliverAll()
    {
        // The queue is swapped out under the lock and run without it. A callback that posts again
        // would otherwise block on the mutex its own thread holds; what it posts waits for the
        // next call.
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(queue_);
        }
        for (auto& f : now)
            f();
        return now.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

TEST(LinkExecutor, RunsInOrderAndPostsResults)
{
    QueuedPoster poster;
    std::vector<int> seen;
    {
        LinkExecutor executor(poster);
        for (int i = 0; i < 50; ++i)
            executor.Run(TaskKind::Short, [i] { return i; }, [&seen](int v) { seen.push_back(v); });
        // Once Drain returns, all 50 tasks have run and their results lie in the poster's queue.
        executor.Drain();
        EXPECT_TRUE(seen.empty()); // nothing reaches the caller before it delivers
        EXPECT_EQ(poster.DeliverAll(), 50u);
    }
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[i] = i;
    EXPECT_EQ(seen, expected);
}

TEST(LinkExecutor, ReservationParksAfterTheCurrentTask)
{
    machine::DirectPoster poster;
    LinkExecutor executor(poster);
    std::promise<void> started;
    std::promise<void> letGo;
    std::atomic<int> ran{0};
    // A shared future can be copied, which the task needs because std::function requires a
    // copyable callable.
    auto gate = letGo.get_future().share();
    executor.Post(TaskKind::Long, [&, gate] {
        started.set_value();
        gate.wait();
        ++ran;
    });
    executor.Post(TaskKind::Short, [&] { ++ran; });
    // Waits until the first task is really running; otherwise the reservation could take hold
    // before it and the counts below would be off.
    started.get_future().wait();
    EXPECT_TRUE(executor.Busy());
    // Reserve blocks until the running task ends, and that task waits for letGo, so calling it on
    // this thread would hang the test.
    auto reserving = std::async(std::launch::async, [&] { executor.Reserve(); });
    // The reservation must be registered before the first task is let go, or the second one could
    // slip in ahead of it.
    while (!executor.Reserved())
        std::this_thread::yield();
    letGo.set_value();
    reserving.wait();
    EXPECT_EQ(ran.load(), 1); // the second task waits for the release
    EXPECT_TRUE(executor.Reserved());
    // No task is running now, yet the executor counts as busy while it is reserved and work is
    // waiting.
    EXPECT_TRUE(executor.Busy());
    executor.Release();
    executor.Drain();
    EXPECT_EQ(ran.load(), 2);
    EXPECT_FALSE(executor.Busy());
}

using ExecutorConnectionTest = mtest::ConnectionTest;

TEST_F(ExecutorConnectionTest, ProbingMutePortsLeavesTheCallerFree)
{
    // Both mute ports come before the controller, so the search spends its waiting time on them
    // first and is still running when the caller checks.
    AddMute(1);
    AddMute(2);
    AddSim(4);
    QueuedPoster poster;
    LinkExecutor executor(poster);
    // Atomic because the executor's thread sets it. The plain code below is written only inside
    // DeliverAll, on the test's own thread.
    std::atomic<bool> done{false};
    // Starts at a value other than success, so the 0 at the end proves that the result was
    // delivered.
    int code = -1;
    executor.Run(TaskKind::Long, [this, &done] {
        auto r = connection.AutoConnectController();
        done = true;
        return r;
    }, [&code](const ConnectResult& r) { code = r.code; });
    // The caller goes on at once: the probes still run on the executor.
    EXPECT_TRUE(executor.Busy());
    EXPECT_FALSE(done.load());
    executor.Drain();
    // One task gives exactly one posted result, whatever number of ports it probed.
    EXPECT_EQ(poster.DeliverAll(), 1u);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(connection.CurrentComPort(), 4);
}

} // namespace
