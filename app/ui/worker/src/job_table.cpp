// The job bodies: each calls the model, generator or link function of its
// job with the values of the job record and the settings.
#include "workthread/job_table.h"

#include "builder/layer_work_paths.h"
#include "joining/data_check.h"
#include "joining/join_curves.h"
#include "offset/offset_shapes.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <vector>

namespace {

void ImageNet(WorkJob& job, JobState&)
{
    // Without a source image NewImageShape simply stays empty; the job still ends normally.
    if (job.ImageShape == nullptr)
        return;
    job.NewImageShape.reset(
        job.ImageShape->CreateProcessedImage(g_SoftConfig.BmpNetSize, g_SoftConfig.EngraveStepLen));
}

void Simulate(WorkJob& job, JobState& state)
{
    if (g_ShapeList != nullptr)
        job.SimulatePaths.reset(BuildSimulationPaths(*g_ShapeList, state));
}

void CheckData(WorkJob& job, JobState& state)
{
    // Captures the state by reference, which holds because both checks return before this function
    // does. Both ask the same flag, so a cancel during the first also reaches the second.
    const CheckCancelled cancelled = [&state] { return state.IsCancelled(); };
    // Each check needs its setting switched on and a list to write to; either can run without the
    // other.
    if (g_SoftConfig.IfCloseCheck != 0 && job.CheckList1 != nullptr)
        CollectOpenShapes(*job.CheckList1, cancelled);
    if (g_SoftConfig.IfOverlapCheck != 0 && job.CheckList2 != nullptr)
        CheckPointOverlap(*job.CheckList2, g_SoftConfig.OverlapErrLen, cancelled);
}

// Over a plain copy of the input, so the input list's callbacks never run.
void UniteLines(WorkJob& job, JobState&)
{
    // All three lists are needed, since the absorbed shapes must be handed back along with the
    // joined ones.
    if (job.InList == nullptr || job.OutList == nullptr || job.AbsorbedList == nullptr)
        return;
    const std::vector<CShape*> shapes(job.InList->begin(), job.InList->end());
    const JoinedShapes joined = JoinCurves(g_SoftConfig.UniteTolerance, shapes);
    for (CShape* s : joined.shapes)
        job.OutList->AddTail(s);
    // Nothing is deleted here and InList keeps its entries. The starter has to swap the lists and
    // dispose of the absorbed shapes, as the job-list reader does after a result of 1.
    for (CShape* s : joined.absorbed)
        job.AbsorbedList->AddTail(s);
}

void OffsetLine(WorkJob& job, JobState&)
{
    if (job.InList != nullptr && job.OutList != nullptr)
        OffsetShapes(*job.InList, *job.OutList, job.OffsetKind, job.OffsetCorner, job.OffsetDistance);
}

// The starter reserved the link and wrote its handle into the job.
JobRow Download(int (*transfer)(const WorkJob&))
{
    JobRow row;
    // Runs on the worker thread and blocks there until the transfer returns; the link's answer is
    // kept in the record, where WaitSession::Tick reads it after a cancel.
    row.run = [transfer](WorkJob& job, JobState&) { job.DownloadResult = transfer(job); };
    // Called from the thread that asks for the cancel while run is still busy, so it reads nothing
    // but the handle.
    row.interrupt = [](const WorkJob& job) { QMXAbortTransfer(job.Controller); };
    return row;
}

int DownloadMemory(const WorkJob& job)
{
    // The pointers passed on belong to the record, which stays in place in the worker until the
    // job has ended.
    return QMXDownMemBinProgram(job.Controller, job.Buffer, job.BufferLength, job.ControllerName.c_str());
}

int DownloadFile(const WorkJob& job)
{
    return QMXDownBinProgram(job.Controller, job.LocalPath.c_str(), job.ControllerName.c_str());
}

} // namespace

JobTable DefaultJobTable(ProgramBuilder build)
{
    // A row's index is its job code. Rows not filled here have no run, and both CWorkThread and
    // InlineJobStarter pass over them.
    JobTable table;
    auto& rows = table.rows;
    rows[JOB_IMAGE_NET].run = ImageNet;
    // One builder serves both codes and is told which one it runs. The code is captured by value
    // because the loop variable is gone when the job runs.
    for (std::int32_t code : {JOB_BUILD_PROGRAM, JOB_BUILD_PROGRAM_SINGLE})
        rows[static_cast<std::size_t>(code)].run = [build, code](WorkJob& job, JobState& state) {
            build(code, job.ProgramRecords, state);
        };
    rows[JOB_SIMULATE].run = Simulate;
    // The whole row is assigned, as a download needs its interrupt besides its run.
    rows[JOB_DOWNLOAD_MEMORY] = Download(DownloadMemory);
    rows[JOB_DOWNLOAD_FILE] = Download(DownloadFile);
    rows[JOB_CHECK_DATA].run = CheckData;
    rows[JOB_UNITE_LINES].run = UniteLines;
    rows[JOB_OFFSET_LINE].run = OffsetLine;
    return table;
}
