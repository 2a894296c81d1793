/*
 * Runs one job record to its end, either on the worker thread behind a wait dialog or directly in
 * the calling thread. Both ways finish in Conclude, so a failed or aborted job hands back a record
 * whose outputs are cleared. The worker's way moves the record into the worker and takes it back
 * once the dialog has returned.
 */
#include "workthread/job_starter.h"

#include "workthread/model_freeze.h"
#include "workthread/wait_session.h"
#include "workthread/work_thread.h"

#include <utility>

namespace {

// Clears what must not be used and says how the job went.
JobOutcome Conclude(WorkJob& job, int result, bool aborted)
{
    if (result != 1 || aborted)
        ClearJobOutputs(job);
    return {result, aborted};
}

} // namespace

WorkerJobStarter::WorkerJobStarter(CWorkThread& worker, WaitDialogHost& dialog, LinkHook link)
    : worker_(worker), dialog_(dialog), link_(std::move(link))
{
}

JobOutcome WorkerJobStarter::RunWorkJob(WorkJob& job, bool showBar)
{
    // A job never starts inside another one.
    if (g_ModelFrozen || worker_.JobRunning())
        return Conclude(job, 0, false);
    const bool usesLink = IsDownloadJob(job.JobCode);
    // The handle has to be in the record before the record moves to the worker; without a reserve
    // hook it is null.
    if (usesLink)
        job.Controller = link_.reserve ? link_.reserve() : nullptr;
    worker_.Job() = std::move(job);
    int result = 0;
    bool aborted = false;
    {
        // Declared first and so destroyed last: actions queued meanwhile run only after the
        // session is gone, the record is back, Busy is cleared and the link released. One of them
        // may therefore start a job itself.
        ModelFreeze freeze;
        const ControllerHandle handle = worker_.Job().Controller;
        WaitSession session(worker_, [handle] { return QMXGetProgress(handle); });
        dialog_.Run(session, showBar);
        result = session.Result();
        // Read before the Reset below clears the flag.
        aborted = worker_.State().IsAborted();
        job = std::exchange(worker_.Job(), WorkJob{});
        worker_.State().Reset();
        worker_.Busy.store(false);
        if (usesLink && link_.release)
            link_.release();
    }
    return Conclude(job, result, aborted);
}

JobOutcome InlineJobStarter::RunWorkJob(WorkJob& job, bool)
{
    codes.push_back(job.JobCode);
    JobState state;
    const std::int32_t code = job.JobCode;
    // A code out of range or without a body runs nothing, yet the outcome is still 1 unless forced
    // says otherwise.
    if (code >= 1 && code <= kLastJobCode && table_.rows[static_cast<std::size_t>(code)].run)
        table_.rows[static_cast<std::size_t>(code)].run(job, state);
    const JobOutcome outcome = forced.value_or(JobOutcome{1, state.IsAborted()});
    return Conclude(job, outcome.result, outcome.aborted);
}
