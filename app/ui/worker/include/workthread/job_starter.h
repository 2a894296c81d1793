// RunWorkJob: how every starter runs a job. The job's inputs go in; the
// worker runs it behind the modal wait dialog while the model is frozen;
// its outputs come back in the same record. Result 1: the job finished (use
// the outputs unless `aborted`); 0: it was cancelled. Outputs that must not
// be used are cleared before the record comes back.
#pragma once

#include "workthread/job_table.h"
#include "workthread/work_job.h"

#include <functional>
#include <optional>
#include <vector>

class CWorkThread;
class WaitSession;

struct JobOutcome {
    int result = 0;
    bool aborted = false;
};

class JobStarter {
public:
    virtual ~JobStarter() = default;
    // showBar: the progress bar is shown (downloads show it in any case).
    virtual JobOutcome RunWorkJob(WorkJob& job, bool showBar) = 0;
};

// The wait dialog: opens the session (which starts the job), runs its timer
// and Cancel, and returns once the session said to close.
class WaitDialogHost {
public:
    virtual ~WaitDialogHost() = default;
    virtual void Run(WaitSession& session, bool showBar) = 0;
};

// Jobs that use the controller link reserve it before they start; the
// handle goes into WorkJob::Controller and is released after the job.
struct LinkHook {
    std::function<ControllerHandle()> reserve;
    std::function<void()> release;
};

class WorkerJobStarter final : public JobStarter {
public:
    WorkerJobStarter(CWorkThread& worker, WaitDialogHost& dialog, LinkHook link = {});
    JobOutcome RunWorkJob(WorkJob& job, bool showBar) override;

private:
    CWorkThread& worker_;
    WaitDialogHost& dialog_;
    LinkHook link_;
};

// For command tests: runs the job's row on the calling thread, with no
// dialog, and reports `forced` when set (else result 1 and the job's abort
// flag). The codes run are kept.
class InlineJobStarter final : public JobStarter {
public:
    explicit InlineJobStarter(JobTable table) : table_(std::move(table)) {}
    JobOutcome RunWorkJob(WorkJob& job, bool showBar) override;

    std::optional<JobOutcome> forced;
    std::vector<std::int32_t> codes;

private:
    JobTable table_;
};
