// The program's side of the view's check dialogs: which it offers, and the
// data check run as the worker's job 7 with one list for both checks.
#include "check_view_dialogs.h"

#include "document/tessel_doc.h"
#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "workthread/job_starter.h"

#include <gtest/gtest.h>

namespace {

CShape* AddShape(CShapeList& list, const qm::Path& path)
{
    auto* shape = new CShape(path);
    list.AddTail(shape);
    return shape;
}

TEST(CheckViewDialogs, OffersTheJoiningCheckSpeedAndImageNetDialogs)
{
    using D = DialogHost::Dialog;
    for (D d : {D::UniteLines, D::DataCheck, D::SimulateSpeed, D::ImageNet})
        EXPECT_TRUE(OffersCheckViewDialog(d));
    for (D d : {D::Size, D::ArrayCopies, D::ExportPath})
        EXPECT_FALSE(OffersCheckViewDialog(d));
}

// The line has loose ends and the two squares coincide, so the check should find two shapes: the
// line and one of the pair.
TEST(CheckViewDialogs, DataCheckIsTheWorkersJobSevenWithOneListForBoth)
{
    ResetAllSettingsToDefaults();
    CTesselDoc doc;
    qm::Path line, square;
    line.AddLine(0, -10, 10, -10);
    square.AddRectangle({20, -50, 10, 10});
    CShape* open = AddShape(*g_ShapeList, line);
    CShape* first = AddShape(*g_ShapeList, square);
    CShape* twin = AddShape(*g_ShapeList, square);
    g_SoftConfig.IfCloseCheck = 1;
    g_SoftConfig.IfOverlapCheck = 1;

    InlineJobStarter starter(DefaultJobTable());
    // The job reaches the starter through a lambda that holds a reference, so the starter must
    // outlive the job.
    const DataCheckJob job = WorkerDataCheckJob([&starter] { return &starter; });
    EXPECT_EQ(CheckAndSelect(job), std::optional<int>(2));
    // A single code shows that both checks ran in one job.
    EXPECT_EQ(starter.codes, std::vector<std::int32_t>{JOB_CHECK_DATA});
    EXPECT_EQ(open->IsSelected(), 1);
    // Either square may be picked as the duplicate, so the sum is tested and not a particular one.
    EXPECT_EQ(first->IsSelected() + twin->IsSelected(), 1);

    // A forced failed outcome must give no count, unlike a check that finds nothing, and must keep
    // the two shapes selected earlier. A missing starter gives no count either.
    starter.forced = JobOutcome{0, false};
    EXPECT_EQ(CheckAndSelect(job), std::nullopt);
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 2u); // left alone
    EXPECT_EQ(CheckAndSelect(WorkerDataCheckJob([] { return nullptr; })), std::nullopt);

    // These globals outlast the test. The selection is emptied before the list so that it does not
    // refer to shapes the list has dropped.
    g_Selection->RemoveAllChildren();
    g_ShapeList->DeleteAll();
    ResetAllSettingsToDefaults();
}

} // namespace
