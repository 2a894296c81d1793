// The worker jobs that build the work program of the document: the program
// saved as a work file and the program sent to the controller's memory.
// Both build the double-head program on a machine with two heads.
#pragma once

#include "builder/single_head_builder.h"

#include <cstdint>

enum WorkJobCode : std::int32_t {
    JOB_BUILD_PROGRAM = 2,        // the program for a work file
    JOB_BUILD_PROGRAM_SINGLE = 3, // the build before a download from memory
};

// Empties `program`, then builds the program of g_ShapeList into it: the
// double-head program when the work bench's MultiLaserEn is exactly 1, else
// the single-head one. Any other job builds nothing (NoData).
BuildStatus BuildProgramForJob(std::int32_t job, BinProgram& program, WorkerServices& services);
