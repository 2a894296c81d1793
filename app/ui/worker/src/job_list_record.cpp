// One record of a job list: its file read and fitted by its kind.
#include "workthread/job_list_file.h"

#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "workthread/job_starter.h"

#include <system_error>

namespace {

constexpr float kPltUnitMm = 0.025f;

// Fits the list's box into the placement box (y upwards on the table, so
// the box's upper edge lands at -(bottom + height)) on a new engrave layer.
bool PlaceImage(const JobListPlacement& p, CShapeList& list)
{
    const qm::RectF box = list.GetBoundsF();
    if (!(box.width > 0.0f) || !(box.height > 0.0f))
        return false;
    const qm::COLORREF color = AllocEngraveLayer();
    for (CShape* shape : list) {
        shape->Scale(p.width / box.width, p.height / box.height, box.x, box.y);
        shape->Offset(p.left - box.x, -p.bottom - p.height - box.y);
        shape->SetColor(color);
    }
    return true;
}

void UniteLines(CShapeList& list, JobStarter& starter)
{
    CShapeList joined;
    CShapeList absorbed;
    WorkJob job;
    job.JobCode = JOB_UNITE_LINES;
    job.InList = &list;
    job.OutList = &joined;
    job.AbsorbedList = &absorbed;
    if (starter.RunWorkJob(job, false).result != 1)
        return; // the join did not run; the lines stay as read
    list.RemoveAll();
    list.AddTailList(&joined);
    joined.RemoveAll();
    absorbed.DeleteAll();
}

void ScalePlt(CShapeList& list)
{
    const qm::RectF box = list.GetBoundsF();
    for (CShape* shape : list)
        shape->Scale(kPltUnitMm, kPltUnitMm, box.x, box.y);
}

} // namespace

RecordOutcome ReadJobListRecord(const JobListPlacement& placement, const std::filesystem::path& file,
                                CShapeList& list, JobStarter& starter, const JobListReader& read)
{
    std::error_code ec;
    if (!PlacementUsable(placement) || !std::filesystem::is_regular_file(file, ec))
        return RecordOutcome::Skipped;
    const ImportFileResult got = read(file, list);
    if (list.IsEmpty())
        return RecordOutcome::Empty;
    if (got.kind == ImportKind::Image && !PlaceImage(placement, list)) {
        list.DeleteAll();
        return RecordOutcome::Empty;
    }
    if (got.extension == "dst") {
        list.SmoothAll(g_SoftConfig.SmoothLevel);
        list.CloseAll();
    } else if (got.extension == "dxf") {
        UniteLines(list, starter);
    } else if (got.extension == "plt") {
        ScalePlt(list);
    }
    return RecordOutcome::Added;
}
