/*
 * Runs jobs one at a time on a single thread. The starter fills the record, StartJob marks it
 * pending under the mutex and wakes the loop, and the loop runs it and raises the finished count
 * that the starter polls. Cancel and abort travel through the job state, and a job that ends with
 * either flag set has its outputs cleared before its end is announced.
 */
#include "workthread/work_thread.h"

CWorkThread* g_WorkThread = nullptr;

// thread_ is the last member, so everything RunJobs uses is built before the thread starts.
CWorkThread::CWorkThread(JobTable table, JobState::MessageSink sink)
    : table_(std::move(table)), state_(std::move(sink)), thread_([this] { RunJobs(); })
{
}

CWorkThread::~CWorkThread()
{
    if (thread_.joinable())
        Stop(std::chrono::milliseconds::max());
}

std::uint64_t CWorkThread::StartJob()
{
    Busy.store(true);
    // Done before the job is pending, so a cancel that arrives after the start is not wiped out.
    state_.Reset();
    // Taken before the thread is woken; a quick job could otherwise have raised the count already.
    // After 4 ended jobs this returns 5.
    const std::uint64_t generation = finishedGeneration_.load() + 1;
    {
        std::lock_guard lock(mutex_);
        jobRunning_.store(true);
        jobPending_ = true;
    }
    wake_.notify_one();
    return generation;
}

void CWorkThread::RequestCancel()
{
    state_.RequestCancel();
    // The flag is set in either case, but a row's interrupt makes sense only while its job runs.
    if (!jobRunning_.load())
        return;
    const std::int32_t code = job_.JobCode;
    if (code >= 1 && code <= kLastJobCode) {
        const JobRow& row = table_.rows[static_cast<std::size_t>(code)];
        if (row.interrupt)
            row.interrupt(job_);
    }
}

void CWorkThread::RunJobs()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return jobPending_ || stop_; });
        // Looked at before stop_, so a job already handed over still runs before the thread ends.
        if (jobPending_) {
            jobPending_ = false;
            // The mutex is free during the job, or Stop could not even begin its timed wait.
            lock.unlock();
            RunOne();
            // Cleared before the count goes up: a starter that sees the end must not find
            // JobRunning still true and be refused its next job.
            jobRunning_.store(false);
            finishedGeneration_.fetch_add(1);
            lock.lock();
            continue;
        }
        break;
    }
    exited_ = true;
    ended_.notify_all();
}

void CWorkThread::RunOne()
{
    const std::int32_t code = job_.JobCode;
    const bool known = code >= 1 && code <= kLastJobCode && table_.rows[static_cast<std::size_t>(code)].run;
    // A job with neither a body nor a row does nothing but is still counted as ended, so its
    // starter does not wait for ever.
    if (!job_.Body && !known)
        return;
    try {
        if (job_.Body)
            job_.Body();
        else
            table_.rows[static_cast<std::size_t>(code)].run(job_, state_);
    } catch (...) {
        // Nothing the job built may be used.
        state_.SetAborted();
    }
    if (state_.IsCancelled() || state_.IsAborted())
        ClearJobOutputs(job_);
}

bool CWorkThread::Stop(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    stop_ = true;
    wake_.notify_one();
    // The maximum means no limit and needs the plain wait, since adding it to the current time
    // would overflow.
    const bool ended = limit == std::chrono::milliseconds::max()
                           ? (ended_.wait(lock, [this] { return exited_; }), true)
                           : ended_.wait_for(lock, limit, [this] { return exited_; });
    lock.unlock();
    if (ended && thread_.joinable())
        thread_.join();
    return ended;
}

void CWorkThread::Detach()
{
    if (thread_.joinable())
        thread_.detach();
}

void StopWorkThread(std::unique_ptr<CWorkThread>& worker, std::chrono::milliseconds limit,
                    const std::function<void()>& onTimeout)
{
    if (!worker)
        return;
    if (worker->Stop(limit)) {
        // The global pointer is cleared before the object it points to is deleted.
        if (g_WorkThread == worker.get())
            g_WorkThread = nullptr;
        worker.reset();
        return;
    }
    worker->Detach();
    // The thread may still use the object: it is never deleted.
    (void)worker.release();
    if (onTimeout)
        onTimeout();
}
