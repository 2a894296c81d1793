/*
 * Empties the program, then picks the builder by the head setting. Clearing comes before the job
 * check, so a refused job leaves no old records.
 */
#include "worker/program_jobs.h"

#include "builder/double_head_builder.h"
#include "builder/work_program.h"
#include "settings/settings_globals.h"

BuildStatus BuildProgramForJob(std::int32_t job, BinProgram& program, WorkerServices& services)
{
    program.Clear();
    if (job != JOB_BUILD_PROGRAM && job != JOB_BUILD_PROGRAM_SINGLE)
        return BuildStatus::NoData;
    if (g_SysConfig.WorkBench.MultiLaserEn == 1)
        return BuildDoubleHeadProgram(program, services);
    return BuildWorkProgram(program, services);
}
