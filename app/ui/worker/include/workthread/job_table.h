// The bodies of the worker's jobs, one row per job code. Tests replace rows;
// the program uses DefaultJobTable.
#pragma once

#include "workthread/work_job.h"
#include "worker/job_state.h"

#include <array>
#include <functional>

struct JobRow {
    // Runs on the worker thread.
    std::function<void(WorkJob&, JobState&)> run;
    // Called on the GUI thread while the job runs, after its cancel was
    // asked for (and again at every tick until it ends): stops what the
    // cancel flag cannot reach, such as a transfer under way.
    std::function<void(const WorkJob&)> interrupt;
};

// The builders of jobs 2 and 3; replaced by tests.
using ProgramBuilder = std::function<BuildStatus(std::int32_t, BinProgram&, WorkerServices&)>;

struct JobTable {
    std::array<JobRow, kLastJobCode + 1> rows; // index = job code; row 0 unused
};

JobTable DefaultJobTable(ProgramBuilder build = BuildProgramForJob);
