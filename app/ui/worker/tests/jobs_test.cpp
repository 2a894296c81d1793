// Jobs 1, 4, 7, 8 and 9 on the worker give what their model functions give
// when called directly.
#include "drawing_fixture.h"
#include "worker_fixture.h"

#include "builder/layer_work_paths.h"
#include "imageshape/shared_image.h"
#include "joining/data_check.h"
#include "joining/join_curves.h"
#include "offset/offset_shapes.h"
#include "shape/shape_list.h"
#include "worker/job_state.h"

namespace {

using namespace worker_test;

const Points kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// Copies the points out, so shapes in two lists can be compared by geometry and not by address.
std::vector<Points> PointsOf(const CShapeList& list)
{
    std::vector<Points> out;
    for (const CShape* s : list)
        out.emplace_back(s->GetPath().Points().begin(), s->GetPath().Points().end());
    return out;
}

// Layer numbers and, per layer, its objects' segment counts.
std::vector<std::vector<int>> RingShape(PathLayer* ring)
{
    std::vector<std::vector<int>> out;
    PathLayer* layer = ring;
    // The three levels are closed rings: the last next points back to the first. Turning that step
    // into null ends each walk after one round, and a null ring gives no rows. One layer 0 with a
    // single four-segment object gives {0, 4}.
    while (layer != nullptr) {
        std::vector<int> row{layer->layer};
        PathObject* object = layer->objects;
        while (object != nullptr) {
            int n = 0;
            PathSegment* s = object->segments;
            while (s != nullptr) {
                ++n;
                s = s->next == object->segments ? nullptr : s->next;
            }
            row.push_back(n);
            object = object->next == layer->objects ? nullptr : object->next;
        }
        out.push_back(row);
        layer = layer->next == ring ? nullptr : layer->next;
    }
    return out;
}

class JobsTest : public DrawingTest {
protected:
    JobOutcome Run(WorkJob& job) { return starter.RunWorkJob(job, false); }

    CWorkThread worker{DefaultJobTable()};
    PollingDialog dialog;
    WorkerJobStarter starter{worker, dialog};
};

TEST_F(JobsTest, ImageNetMatchesCreateProcessedImage)
{
    // The job takes these two from the settings, and the direct call below has to be given the
    // same values.
    g_SoftConfig.BmpNetSize = 3;
    g_SoftConfig.EngraveStepLen = 0.125f;
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(4, 8));
    const CImageShape shape(MakeSharedImage(4, 2, 8, std::vector<std::uint8_t>(rowBytes * 2, 128), 4000, 4000), 0, 0);
    WorkJob job;
    job.JobCode = JOB_IMAGE_NET;
    job.ImageShape = &shape;
    ASSERT_EQ(Run(job).result, 1);
    ASSERT_NE(job.NewImageShape, nullptr);
    std::unique_ptr<CImageShape> direct(shape.CreateProcessedImage(3, 0.125f));
    ASSERT_NE(direct, nullptr);
    // Dereferenced on both sides, so the pixel contents are compared and not the pointers.
    EXPECT_EQ(*job.NewImageShape->Image().pixels, *direct->Image().pixels);
    EXPECT_EQ(job.NewImageShape->GetBoundsF(), direct->GetBoundsF());
}

TEST_F(JobsTest, SimulateMatchesBuildSimulationPaths)
{
    UseLayer(0, 0x0000FF);
    UseLayer(1, 0x00FF00, WORK_MODE_ENGRAVE);
    Add(kSquare, 0x0000FF, true);
    Add({{20, 0}, {30, 0}, {30, 5}, {20, 5}, {20, 0}}, 0x00FF00, true);
    WorkJob job;
    job.JobCode = JOB_SIMULATE;
    ASSERT_EQ(Run(job).result, 1);
    ASSERT_NE(job.SimulatePaths, nullptr);
    JobState state;
    const LayerRing direct(BuildSimulationPaths(*g_ShapeList, state));
    // This compares layer numbers and segment counts, not coordinates.
    EXPECT_EQ(RingShape(job.SimulatePaths.get()), RingShape(direct.get()));
}

TEST_F(JobsTest, CheckDataMatchesTheDirectChecksOnOneList)
{
    g_SoftConfig.IfCloseCheck = 1;
    g_SoftConfig.IfOverlapCheck = 1;
    // One open line and two equal squares: the line is found by the closing check and one square
    // by the overlap check, which makes the 2 expected below.
    Add({{0, 0}, {5, 0}});
    Add(kSquare, 0x0000FF, true);
    Add(kSquare, 0x0000FF, true);
    CShapeList found;
    WorkJob job;
    job.JobCode = JOB_CHECK_DATA;
    job.CheckList1 = &found;
    job.CheckList2 = &found;
    ASSERT_EQ(Run(job).result, 1);
    CShapeList direct;
    CollectOpenShapes(direct);
    // The direct checks run in the job's order, open shapes first, because the comparison is by
    // position and by address: both lists hold the drawing's own shapes.
    CheckPointOverlap(direct, g_SoftConfig.OverlapErrLen);
    EXPECT_EQ(std::vector<CShape*>(found.begin(), found.end()), std::vector<CShape*>(direct.begin(), direct.end()));
    EXPECT_EQ(found.GetCount(), 2u);
    // RemoveAll forgets the shapes without deleting them; they belong to the drawing.
    found.RemoveAll();
    direct.RemoveAll();
}

TEST_F(JobsTest, UniteLinesJoinsFourLinesOutOfOrderIntoOneClosedShape)
{
    const std::vector<Points> lines{{{10, 10}, {0, 10}}, {{0, 0}, {10, 0}}, {{0, 10}, {0, 0}}, {{10, 0}, {10, 10}}};
    CShapeList in, out, absorbed;
    std::vector<std::unique_ptr<CShape>> copies;
    // The job moves its input shapes into the output lists, so the direct call works on copies of
    // its own.
    for (const Points& p : lines) {
        in.AddTail(Polyline(p, 1, false).release());
        copies.push_back(Polyline(p, 1, false));
    }
    WorkJob job;
    job.JobCode = JOB_UNITE_LINES;
    job.InList = &in;
    job.OutList = &out;
    job.AbsorbedList = &absorbed;
    ASSERT_EQ(Run(job).result, 1);
    std::vector<CShape*> raw;
    for (auto& c : copies)
        raw.push_back(c.get());
    const JoinedShapes direct = JoinCurves(g_SoftConfig.UniteTolerance, raw);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_NE(out.GetHead()->IsClosed(), 0);
    // One line carries the joined outline and the other three are absorbed.
    EXPECT_EQ(absorbed.GetCount(), 3u);
    ASSERT_EQ(direct.shapes.size(), 1u);
    EXPECT_EQ(PointsOf(out).front(), Points(direct.shapes[0]->GetPath().Points().begin(),
                                            direct.shapes[0]->GetPath().Points().end()));
    // The four input shapes are now in out (1) and absorbed (3), so this list just forgets its
    // pointers; deleting here would free them twice.
    in.RemoveAll();
    out.DeleteAll();
    absorbed.DeleteAll();
}

TEST_F(JobsTest, OffsetLineMatchesOffsetShapes)
{
    CShapeList in, out, direct;
    in.AddTail(Polyline(kSquare, 1, true).release());
    WorkJob job;
    job.JobCode = JOB_OFFSET_LINE;
    job.InList = &in;
    job.OutList = &out;
    job.OffsetKind = OFFSET_BOTH;
    job.OffsetCorner = OFFSET_CORNER_ARC;
    job.OffsetDistance = 1.0f;
    ASSERT_EQ(Run(job).result, 1);
    OffsetShapes(in, direct, OFFSET_BOTH, OFFSET_CORNER_ARC, 1.0f);
    // Both sides of the square at distance 1: one outline outside and one inside.
    EXPECT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(PointsOf(out), PointsOf(direct));
    // Offsetting leaves the input with its list, so here the list deletes its own shape.
    in.DeleteAll();
    out.DeleteAll();
    direct.DeleteAll();
}

TEST_F(JobsTest, CancelledDataCheckLeavesItsListsEmpty)
{
    g_SoftConfig.IfCloseCheck = 1;
    for (int i = 0; i < 200; ++i)
        Add({{0, static_cast<float>(i)}, {5, static_cast<float>(i)}});
    std::atomic<bool> started{false};
    JobRow& row = worker.Table().rows[JOB_CHECK_DATA];
    // A copy of the real job is kept before the row is replaced, or the wrapper would end up
    // calling itself.
    const auto real = row.run;
    row.run = [&](WorkJob& job, JobState& state) {
        started = true;
        // Holding the job until the cancel has arrived makes the check begin already cancelled,
        // whatever the timing of the threads.
        while (!state.IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        real(job, state);
    };
    dialog.pressCancel = [&](const WaitSession&) { return started.load(); };
    CShapeList found;
    WorkJob job;
    job.JobCode = JOB_CHECK_DATA;
    job.CheckList1 = &found;
    job.CheckList2 = &found;
    EXPECT_EQ(Run(job).result, 0);
    EXPECT_TRUE(found.IsEmpty());
}

} // namespace
