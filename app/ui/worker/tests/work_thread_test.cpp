// The worker thread and the wait dialog's logic with fake jobs.
#include "worker_fixture.h"
#include "workthread/work_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using namespace worker_test;

constexpr WorkerMessage kFakeError{"the fake builder failed", "fake"};

// A fake job 2 that appends records until it is cancelled; jobs 1 and 4
// mark that they ran.
JobTable LoopingTable(std::atomic<int>& runs)
{
    JobTable table;
    // Ends by cancel alone. Progress goes above 0 first, which tells a test that the job is
    // running.
    table.rows[JOB_BUILD_PROGRAM].run = [](WorkJob& job, JobState& state) {
        state.SetProgress(5.0);
        while (!state.IsCancelled()) {
            job.ProgramRecords.Append(BinProgramRecord{});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    for (std::int32_t code : {JOB_IMAGE_NET, JOB_SIMULATE})
        table.rows[static_cast<std::size_t>(code)].run = [&runs](WorkJob& job, JobState&) {
            ++runs;
            job.DownloadResult = 42;
        };
    return table;
}

class WorkThreadTest : public ::testing::Test {
protected:
    // Declared before worker: the table's jobs hold a reference to it, so it has to outlive the
    // thread.
    std::atomic<int> runs{0};
    CWorkThread worker{LoopingTable(runs)};
    PollingDialog dialog;
    WorkerJobStarter starter{worker, dialog};
};

TEST_F(WorkThreadTest, CancelDuringABuildEmptiesItsOutputsAndTheNextJobRuns)
{
    dialog.pressCancel = [this](const WaitSession&) { return worker.State().Progress() > 0.0; };
    WorkJob job;
    job.JobCode = JOB_BUILD_PROGRAM;
    const std::uint64_t before = worker.FinishedGeneration();
    const JobOutcome cancelled = starter.RunWorkJob(job, true);
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_TRUE(job.ProgramRecords.empty());
    EXPECT_TRUE(dialog.barShown);
    // A cancelled job counts as finished, and exactly once.
    EXPECT_EQ(worker.FinishedGeneration(), before + 1);
    EXPECT_FALSE(worker.Busy.load());

    dialog.pressCancel = nullptr;
    WorkJob next;
    next.JobCode = JOB_IMAGE_NET;
    const JobOutcome done = starter.RunWorkJob(next, false);
    EXPECT_EQ(done.result, 1);
    EXPECT_FALSE(done.aborted);
    EXPECT_EQ(next.DownloadResult, 42);
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(WorkThreadTest, CancelAfterTheJobEndedButBeforeTheTickGivesOne)
{
    // Job 7 may be cancelled; this one ends at once.
    worker.Table().rows[JOB_CHECK_DATA].run = [](WorkJob&, JobState&) {};
    // The first look waits for the job's end, so Cancel comes before any tick.
    const std::uint64_t before = worker.FinishedGeneration();
    dialog.pressCancel = [this, before](const WaitSession&) {
        // True comes back once the job has ended, so the first poll presses Cancel on a finished
        // job.
        return WaitFor([&] { return worker.FinishedGeneration() > before; });
    };
    WorkJob job;
    job.JobCode = JOB_CHECK_DATA;
    EXPECT_EQ(starter.RunWorkJob(job, false).result, 1);
    // PollingDialog counts a tick before it calls Tick, so 0 shows that Cancel itself closed the
    // dialog and still gave the finished job's 1.
    EXPECT_EQ(dialog.ticks, 0);
}

TEST_F(WorkThreadTest, CancelIsIgnoredForJobsThatOfferNone)
{
    // Cancel is pressed at every poll; the session turns it down, and the dialog goes on ticking
    // until the job ends.
    dialog.pressCancel = [](const WaitSession&) { return true; };
    WorkJob job;
    job.JobCode = JOB_SIMULATE;
    EXPECT_EQ(starter.RunWorkJob(job, false).result, 1);
    EXPECT_EQ(job.DownloadResult, 42);
}

TEST_F(WorkThreadTest, UnknownCodesEndAtOnce)
{
    // Job codes run from 1 to 9, so 0 and 10 lie just outside; the worker ends such a job with 1
    // and without running the table's fakes.
    for (std::int32_t code : {0, 10, -1}) {
        WorkJob job;
        job.JobCode = code;
        EXPECT_EQ(starter.RunWorkJob(job, false).result, 1) << code;
    }
    EXPECT_EQ(runs.load(), 0);
}

// A builder's error message: the worker waits for the box; the abort flag
// then ends the dialog, with 1 when the job had ended and 0 when it had not.
TEST(WorkThreadMessages, AbortFlagEndsTheDialogWithOneWhenDoneAndZeroWhenNot)
{
    for (bool keepsRunning : {false, true}) {
        SCOPED_TRACE(keepsRunning ? "still running" : "finished");
        // These outlive the worker declared below them, whose thread and message handler use them
        // by reference.
        std::mutex m;
        std::thread::id shownOn;
        std::atomic<bool> boxOpen{false};
        std::atomic<bool> boxClosed{false};
        JobTable table;
        table.rows[JOB_BUILD_PROGRAM].run = [keepsRunning](WorkJob& job, JobState& state) {
            job.ProgramRecords.Append(BinProgramRecord{});
            // Returns when the message handler does, so the job stands still as long as the box is
            // open.
            ReportJobError(state, kFakeError);
            while (keepsRunning && !state.IsCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        CWorkThread worker(std::move(table), [&](const WorkerMessage&) {
            {
                // Written on the worker's thread and read at the end by the test's, hence the
                // lock.
                std::lock_guard lock(m);
                shownOn = std::this_thread::get_id();
            }
            boxOpen = true;
            while (!boxClosed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        PollingDialog dialog;
        int ticksWhileOpen = 0;
        dialog.pressCancel = [&](const WaitSession&) {
            // Counts the polls made while the box is open and closes it at the 20th; at 2 ms a
            // poll the dialog is seen to keep running for some 40 ms.
            if (boxOpen && !boxClosed && ++ticksWhileOpen == 20) {
                // The job stood still while the box was open.
                EXPECT_TRUE(worker.JobRunning());
                boxClosed = true;
            }
            // A finished builder ends before the dialog's next tick.
            if (boxClosed && !keepsRunning) {
                // Without this wait the tick could see the abort flag before the job's end and
                // give 0 in the finished case.
                EXPECT_TRUE(WaitFor([&] { return !worker.JobRunning(); }));
            }
            return false;
        };
        WorkerJobStarter starter(worker, dialog);
        WorkJob job;
        job.JobCode = JOB_BUILD_PROGRAM;
        const JobOutcome outcome = starter.RunWorkJob(job, true);
        EXPECT_EQ(outcome.result, keepsRunning ? 0 : 1);
        EXPECT_TRUE(outcome.aborted);
        // The records are emptied in both cases, even where the result is 1.
        EXPECT_TRUE(job.ProgramRecords.empty());
        EXPECT_EQ(ticksWhileOpen, 20);
        std::lock_guard lock(m);
        EXPECT_NE(shownOn, std::this_thread::get_id());
    }
}

TEST(WorkThreadStop, StopDuringAJobWaitsForItsEnd)
{
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    JobTable table;
    table.rows[JOB_SIMULATE].run = [&](WorkJob&, JobState&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
    };
    CWorkThread worker(std::move(table));
    worker.Job().JobCode = JOB_SIMULATE;
    worker.StartJob();
    ASSERT_TRUE(WaitFor([&] { return worker.JobRunning(); }));
    // The limit runs out while the job is held, so Stop gives false. The thread is left running
    // and can be stopped again.
    EXPECT_FALSE(worker.Stop(std::chrono::milliseconds(20)));
    release = true;
    // The job uses this test's locals, so it has to end before they go.
    EXPECT_TRUE(worker.Stop(std::chrono::milliseconds(10000)));
    EXPECT_TRUE(ended.load());
}

TEST(WorkThreadStop, AStuckJobLetsShutDownReturnAfterTheLimit)
{
    // Static, since the thread may outlive the test's locals once StopWorkThread has let go of it.
    static std::atomic<bool> release{false};
    JobTable table;
    table.rows[JOB_SIMULATE].run = [](WorkJob&, JobState&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    auto worker = std::make_unique<CWorkThread>(std::move(table));
    g_WorkThread = worker.get();
    worker->Job().JobCode = JOB_SIMULATE;
    worker->StartJob();
    ASSERT_TRUE(WaitFor([&] { return worker->JobRunning(); }));
    bool timedOut = false;
    StopWorkThread(worker, std::chrono::milliseconds(30), [&] { timedOut = true; });
    EXPECT_TRUE(timedOut);
    // The pointer is emptied without deleting the worker, as the stuck thread still uses the
    // object; g_WorkThread keeps its address.
    EXPECT_EQ(worker, nullptr);
    ASSERT_NE(g_WorkThread, nullptr);
    // Kept as the program keeps it, until the process ends.
    static CWorkThread* const letGo = g_WorkThread;
    // The let-go thread still ends once its job does; the object stays.
    release = true;
    EXPECT_TRUE(letGo->Stop(std::chrono::milliseconds(10000)));
    g_WorkThread = nullptr;
}

TEST(WorkThreadStop, AnIdleWorkerStopsAndIsDeleted)
{
    auto worker = std::make_unique<CWorkThread>(JobTable{});
    g_WorkThread = worker.get();
    bool timedOut = false;
    StopWorkThread(worker, kWorkerStopLimit, [&] { timedOut = true; });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(worker, nullptr);
    // After a stop within the limit the worker is deleted, so the global pointer has to be cleared
    // as well.
    EXPECT_EQ(g_WorkThread, nullptr);
}

} // namespace
