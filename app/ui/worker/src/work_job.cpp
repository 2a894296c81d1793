/*
 * Sorts job codes by kind and empties the outputs of a job that must not be used.
 */
#include "workthread/work_job.h"

#include "shape/shape_list.h"

bool IsDownloadJob(std::int32_t code) { return code == JOB_DOWNLOAD_MEMORY || code == JOB_DOWNLOAD_FILE; }

bool IsCancellableJob(std::int32_t code)
{
    return code == JOB_BUILD_PROGRAM || code == JOB_BUILD_PROGRAM_SINGLE || IsDownloadJob(code) ||
           code == JOB_CHECK_DATA;
}

void ClearJobOutputs(WorkJob& job)
{
    job.ProgramRecords.Clear();
    job.SimulatePaths.reset();
    job.NewImageShape.reset();
    // The lists belong to the starter, so they are touched only for the job that fills them. Check
    // lists are just emptied; the offset job's new shapes are deleted.
    if (job.JobCode == JOB_CHECK_DATA) {
        if (job.CheckList1 != nullptr)
            job.CheckList1->RemoveAll();
        if (job.CheckList2 != nullptr)
            job.CheckList2->RemoveAll();
    }
    if (job.JobCode == JOB_OFFSET_LINE && job.OutList != nullptr)
        job.OutList->DeleteAll();
}
