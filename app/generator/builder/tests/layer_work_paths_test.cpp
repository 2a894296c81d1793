/*
 * Builds path rings from small drawings and checks which layers come out, in what order and
 * through which path library calls. The drawing goes in as a list, with the layer table and
 * settings as globals; the builders reach the recording library through kCalls, and a test then
 * reads the returned ring, the recorded calls, or both. The recordings are global too, so the
 * fixture resets them around each test, and a second build in one test needs its own reset before
 * its calls are indexed from 0.
 */
#include "builder/layer_work_paths.h"
#include "builder/work_program.h"
#include "builder_fixture.h"
#include "fake_tressle.h"
#include "shape_fixture.h"
#include "../../program/tests/record_dump.h"

#include <gtest/gtest.h>

namespace {

using namespace builder_test;

// Lets a unique_ptr own the whole ring through its first layer, so a test that stops at an ASSERT
// still frees it.
struct LayersDeleter {
    void operator()(PathLayer* ring) const { FreePathLayers(ring); }
};
using Ring = std::unique_ptr<PathLayer, LayersDeleter>;

// Walks the circular ring once and gives the numbers in ring order; a null ring gives an empty
// vector.
std::vector<int> LayerNumbers(const PathLayer* ring)
{
    std::vector<int> numbers;
    if (const PathLayer* layer = ring) {
        do {
            numbers.push_back(layer->layer);
            layer = layer->next;
        } while (layer != ring);
    }
    return numbers;
}

int ObjectCount(const PathObject* ring)
{
    fake_tressle::Call call;
    fake_tressle::Count(ring, call);
    return call.objects;
}

// An image shape that hands out its rectangle and a record with pixels.
class FakeImageShape final : public CShape {
public:
    explicit FakeImageShape(const qm::Path& path) : CShape(path) {}
    ShapeType GetType() const override { return SHAPE_IMAGE; }
    CShape* Clone() const override { return new FakeImageShape(*this); }
    // The base class supplies the rectangle as an outline, which is what a cut layer uses; the
    // pixels are for engrave layers. They point at static data, so they outlive each clone and
    // need no freeing.
    PathObject* GetWorkPaths(float flatness, PathObject** out, EngraveImage* image) override
    {
        CShape::GetWorkPaths(flatness, out, image);
        image->pixels = kPixels;
        image->info.widthPx = 8;
        image->info.heightPx = 1;
        // 8 pixels at 1 bit need 1 byte, but a row takes 4, the size of kPixels.
        image->info.rowBytes = 4;
        image->info.bitsPerPixel = 1;
        return *out;
    }

private:
    FakeImageShape(const FakeImageShape& other) : CShape(other) {}
    static constexpr std::uint8_t kPixels[4] = {0xFF, 0, 0, 0};
};

class LayerWorkPathsTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // Calls left over from an earlier test would shift the indexes the tests use.
        fake_tressle::Reset();
    }
    void TearDown() override
    {
        fake_tressle::Reset();
        BuilderTest::TearDown();
    }
    const std::vector<fake_tressle::Call>& Calls() const { return fake_tressle::g_calls; }

    RecordingServices services;
    TestDrawing drawing;
};

TEST_F(LayerWorkPathsTest, LayersComeInOutputOrderAndOutputOffIsLeftOut)
{
    // Keys 0, 1 and 2 belong to layers 1, 2 and 0; with layer 2 switched off, the order is 1, 0.
    UseLayer(0, 0x0000FF).OrderKey = 2;
    UseLayer(1, 0x00FF00).OrderKey = 0;
    LayerParam& off = UseLayer(2, 0xFF0000);
    off.OrderKey = 1;
    off.Output = 0;
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}}, false);
    drawing.Add(0x00FF00, {{0, 5}, {10, 5}}, false);
    drawing.Add(0xFF0000, {{0, 9}, {10, 9}}, false);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    EXPECT_EQ(LayerNumbers(ring.get()), (std::vector<int>{1, 0}));

    // In the program: layer 1's pass, then layer 0's three passes.
    g_LayerTable[0].Times = 3;
    BinProgram program;
    ASSERT_EQ(BuildWorkProgramOf(drawing.list, program, services, fake_tressle::kCalls), BuildStatus::Ok);
    // Keeps only the record that opens a pass and the moves. At 0.0001 mm a unit, -49980 is the
    // way down to layer 1's line, 5 mm less the 20 units of the start, and 50000 the way back up.
    // The later passes of layer 0 change x only, so their moves hold one number.
    std::vector<std::string> moves;
    for (const std::string& line : program_test::DumpProgram(program))
        if (line.rfind("9/", 0) == 0 || line.rfind("15/3", 0) == 0)
            moves.push_back(line);
    // Layer 1's line lies 5 mm below layer 0's; each pass cuts its line once.
    EXPECT_EQ(moves, (std::vector<std::string>{"9/0", "15/3 20 -49980", "15/3 99999",
                                               "9/0", "15/3 -99999 50000", "15/3 99999",
                                               "9/0", "15/3 -99999", "15/3 99999",
                                               "9/0", "15/3 -99999", "15/3 99999"}));
}

TEST_F(LayerWorkPathsTest, CutAndHoleLayersAreOrderedThenOverlappedOrPointed)
{
    g_SysConfig.LaserVectorCut.IfDownToUp = 1;
    g_SysConfig.LaserVectorCut.LineHeight = 30.0;
    g_ProjectParams.LaserHeadPos = HEAD_RIGHT_DOWN;
    UseLayer(0, 0x0000FF).CutParam.CutOverlap = 2.0;
    LayerParam& hole = UseLayer(1, 0x00FF00, WORK_MODE_HOLE);
    hole.HoleParam.Interval = 3.0;
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    drawing.Add(0x00FF00, {{0, 20}, {10, 20}}, false);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    ASSERT_EQ(LayerNumbers(ring.get()), (std::vector<int>{0, 1}));

    ASSERT_EQ(Calls().size(), 3u);
    // Side 1 and the row height of IfDownToUp, from the start point of
    // anchor 4 (the drawing's bottom right corner).
    EXPECT_EQ(Calls()[0].name, "optimize");
    // The start point is the corner of the whole drawing, not of the square: x reaches 10, and y
    // reaches 20 through the hole layer's line.
    EXPECT_EQ(Calls()[0].args, (std::vector<double>{1, 1, 1, 0, 1, 30.0, 10.0, 20.0}));
    EXPECT_EQ(Calls()[2].name, "holes");
    EXPECT_EQ(Calls()[2].args, std::vector<double>{3.0});
    // Only the hole points used the slot; an ordering call returns the ring itself and needs no
    // release.
    EXPECT_EQ(fake_tressle::g_releases, 1);
    // The closed square gets 2 mm of overlap: more than its four segments.
    fake_tressle::Call cut;
    fake_tressle::Count(ring->objects, cut);
    EXPECT_GT(cut.segments, 4);
    EXPECT_EQ(ObjectCount(ring->next->objects), 1); // one hole point
}

TEST_F(LayerWorkPathsTest, OpenEngraveOutlinesRaiseTheMessageOnceAndAreStillEngraved)
{
    UseLayer(0, 0x0000FF, WORK_MODE_ENGRAVE);
    // The lines lie 1 mm apart, so no ends meet and joining cannot close them.
    for (int i = 0; i < 3; ++i)
        drawing.Add(0x0000FF, {{0, float(i)}, {10, float(i)}}, false);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    EXPECT_EQ(services.messages, std::vector<std::string>{"雕刻图形必须闭合"});
    EXPECT_TRUE(services.aborted);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].name, "engrave");
    EXPECT_EQ(Calls()[0].objects, 3);
    ASSERT_TRUE(ring);
    // The three outlines went in as one call, and the recording library answers a call with one
    // line.
    EXPECT_EQ(ObjectCount(ring->objects), 1);
}

TEST_F(LayerWorkPathsTest, EngraveOutlinesThatMeetAreJoinedIntoOneClosedOutline)
{
    UseLayer(0, 0x0000FF, WORK_MODE_ENGRAVE);
    // The halves share both ends, (10, 10) and (0, 0), so joining them gives a closed square.
    CShape& first = drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}}, false);
    drawing.Add(0x0000FF, {{10, 10}, {0, 10}, {0, 0}}, false);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(services.aborted);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].objects, 1);
    EXPECT_EQ(first.GetPath().Points().size(), 3u) << "the document's shapes are not changed";
}

TEST_F(LayerWorkPathsTest, EngraveLayerFillsShapesThatCarryLeads)
{
    UseLayer(0, 0x0000FF, WORK_MODE_ENGRAVE);
    CShape& square = drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ShapeLead lead;
    // The square has 4 segments of its own, so a higher count in the recorded call would show that
    // the leads reached the fill.
    lead.Valid = 1;
    lead.InLineLength = 3.0;
    lead.OutLineLength = 3.0;
    lead.CloseLength = 1.0;
    square.SetLead(lead);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    EXPECT_TRUE(services.messages.empty());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].objects, 1);
    EXPECT_EQ(Calls()[0].segments, 4); // the outline alone, without leads
    EXPECT_EQ(square.Lead(), lead);    // the document's shape is not changed
}

TEST_F(LayerWorkPathsTest, EngraveSettingsFollowTheLayerMode)
{
    LayerParam& engrave = UseLayer(0, 0x0000FF, WORK_MODE_ENGRAVE);
    engrave.EngraveParam.EngraveStepLen = 0.05;
    engrave.EngraveParam.DoubleDir = 0;
    LayerParam& grade = UseLayer(1, 0x00FF00, WORK_MODE_GRADE_ENGRAVE);
    grade.GradeParam.GradeStepLength = 0.2;
    grade.GradeParam.GradeLength = 0.7;
    g_SysConfig.LaserGradeEngrave.EngraveDir = 5;
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}}, true);
    drawing.Add(0x00FF00, {{0, 20}, {10, 20}, {10, 30}}, true);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    ASSERT_EQ(Calls().size(), 2u);
    // A plain engrave layer has no grey step, so levelStep is 0. For the grade layer 0.2 and 0.7
    // come from GradeStepLength and GradeLength, and the configured direction 5 arrives as 1.
    EXPECT_EQ(Calls()[0].args, (std::vector<double>{0, 0, 0.05, 0.0, 0.0}));
    EXPECT_EQ(Calls()[1].args, (std::vector<double>{1, 1, 0.2, 0.7, 0.0}));

    // The simulation scans at 0.1 mm at least and with no grey steps.
    fake_tressle::Reset();
    Ring sim(BuildSimulationPaths(drawing.list, services, fake_tressle::kCalls));
    ASSERT_EQ(Calls().size(), 2u);
    // 0.05 is raised to 0.1, while the grade layer's 0.2 is above the limit and stays; its 0.7
    // becomes 0.
    EXPECT_EQ(Calls()[0].args, (std::vector<double>{0, 0, 0.1, 0.0, 0.0}));
    EXPECT_EQ(Calls()[1].args, (std::vector<double>{1, 1, 0.2, 0.0, 0.0}));
}

TEST_F(LayerWorkPathsTest, ImagesAreEngravedOnEngraveLayersAndCutAsRectanglesElsewhere)
{
    UseLayer(0, 0x0000FF, WORK_MODE_ENGRAVE);
    UseLayer(1, 0x00FF00);
    qm::Path rect;
    rect.AddRectangle({0, 0, 8, 2});
    FakeImageShape engraved(rect);
    engraved.StoreLayerColor(0x0000FF);
    FakeImageShape cut(rect);
    cut.StoreLayerColor(0x00FF00);
    drawing.Add(0x0000FF, {{0, 5}, {10, 5}, {10, 9}}, true);
    // Both image shapes live on the test's stack and the list only borrows them, so they are taken
    // out at the end, before they are destroyed.
    drawing.list.AddTail(&engraved);
    drawing.list.AddTail(&cut);
    Ring ring(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls));
    ASSERT_EQ(LayerNumbers(ring.get()), (std::vector<int>{0, 1}));
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].name, "engrave");
    EXPECT_EQ(Calls()[1].name, "image");
    EXPECT_EQ(Calls()[2].name, "optimize");
    EXPECT_EQ(Calls()[2].segments, 4); // the image's rectangle as cut outline
    // One release for the outline fill and one for the image; the ordered cut does not use the
    // slot.
    EXPECT_EQ(fake_tressle::g_releases, 2);
    EXPECT_EQ(ObjectCount(ring->objects), 2); // outline scan lines, then the image's
    drawing.list.Remove(&engraved);
    drawing.list.Remove(&cut);
}

TEST_F(LayerWorkPathsTest, SimulationRepeatsLayersAndCutsHoleLayers)
{
    UseLayer(0, 0x0000FF).Times = 3;
    UseLayer(1, 0x00FF00, WORK_MODE_HOLE);
    UseLayer(2, 0xFF0000).Times = 0;
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}}, false);
    drawing.Add(0x00FF00, {{0, 5}, {10, 5}}, false);
    drawing.Add(0xFF0000, {{0, 9}, {10, 9}}, false);
    Ring ring(BuildSimulationPaths(drawing.list, services, fake_tressle::kCalls));
    // Times 3 repeats layer 0 in the ring, Times 0 leaves layer 2 out, and the hole layer comes
    // once.
    EXPECT_EQ(LayerNumbers(ring.get()), (std::vector<int>{0, 0, 0, 1}));
    // No holes call is made: the simulation treats the hole layer's line as a cut.
    for (const auto& call : Calls())
        EXPECT_EQ(call.name, "optimize");
}

TEST_F(LayerWorkPathsTest, EmptyListOrCancelGivesNoRing)
{
    UseLayer(0, 0x0000FF);
    EXPECT_EQ(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls), nullptr);
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}}, false);
    // The list now holds a shape, so the null ring can only come from the cancel.
    services.cancelled = true;
    EXPECT_EQ(BuildLayerWorkPaths(0.02f, drawing.list, services, fake_tressle::kCalls), nullptr);
}

} // namespace
