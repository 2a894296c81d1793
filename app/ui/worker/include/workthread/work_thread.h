// CWorkThread: the one background thread of the main program. A starter
// writes a job into Job(), then StartJob wakes the thread; the job's end is
// seen through FinishedGeneration. Cancel is cooperative: the builders look
// at the job state's cancel flag between shapes and layers.
#pragma once

#include "workthread/job_table.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CWorkThread {
public:
    // sink: where the jobs' messages go (called on the worker thread).
    explicit CWorkThread(JobTable table, JobState::MessageSink sink = {});
    // Stops the thread and waits for it; a detached worker is never deleted.
    ~CWorkThread();
    CWorkThread(const CWorkThread&) = delete;
    CWorkThread& operator=(const CWorkThread&) = delete;

    // The job record and its state (progress, abort and cancel flags).
    // Written by the starter only while no job runs.
    WorkJob& Job() { return job_; }
    JobState& State() { return state_; }
    JobTable& Table() { return table_; }

    // Sets Busy, clears the progress and the flags and wakes the thread for the job of Job().JobCode. Returns
    // the generation FinishedGeneration reaches when that job has ended.
    std::uint64_t StartJob();
    bool JobRunning() const { return jobRunning_.load(); }
    std::uint64_t FinishedGeneration() const { return finishedGeneration_.load(); }

    // Asks the running job to stop (the cancel flag, then its row's
    // interrupt). Safe to repeat.
    void RequestCancel();

    // Ends the thread once no job runs, waiting at most `limit`: true when
    // it ended and was joined.
    bool Stop(std::chrono::milliseconds limit);
    // After a Stop that timed out: lets the thread go. The object must then
    // live until the process ends.
    void Detach();

    // Set by the GUI before a job starts and cleared after it has seen the
    // job's end; the control panel's poll skips the link while it is set.
    std::atomic<bool> Busy{false};

private:
    void RunJobs();
    void RunOne();

    JobTable table_;
    WorkJob job_;
    JobState state_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    bool jobPending_ = false;
    bool stop_ = false;
    bool exited_ = false;
    std::atomic<bool> jobRunning_{false};
    std::atomic<std::uint64_t> finishedGeneration_{0};
    std::thread thread_;
};

// The one worker, from start-up to shut-down.
extern CWorkThread* g_WorkThread;

// Shut-down: stops the worker, waiting at most `limit`. When it has not
// ended by then the thread is let go and `onTimeout` is called (the program
// ends with std::quick_exit); the object and g_WorkThread are kept.
inline constexpr std::chrono::milliseconds kWorkerStopLimit{8000};
void StopWorkThread(std::unique_ptr<CWorkThread>& worker, std::chrono::milliseconds limit,
                    const std::function<void()>& onTimeout);
