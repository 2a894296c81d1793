// The program of real drawing objects through the path library.
#include "builder/work_program.h"
#include "builder_fixture.h"
#include "shape_fixture.h"
#include "../../program/tests/record_dump.h"

#include <gtest/gtest.h>

namespace {

using namespace builder_test;

// GoogleTest makes a new fixture object for each test, so the drawing and the program start fresh
// every time.
class WorkProgramTest : public BuilderTest {
protected:
    RecordingServices services;
    TestDrawing drawing;
    BinProgram program;
};

TEST_F(WorkProgramTest, DocumentSquareGivesTheGoldenProgram)
{
    // The layer and the square share a colour, which ties the shape to the layer's settings.
    UseLayer(0, 0x0000FF);
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    drawing.MakeDocument();
    ASSERT_EQ(BuildWorkProgram(program, services), BuildStatus::Ok);
    EXPECT_EQ(SerializeProgram(program), program_test::ReadHexTable(program_test::GoldenPath("square_10mm.hex")));
}

TEST_F(WorkProgramTest, NoDocumentOrNoOutputLayerGivesNoData)
{
    // This first call runs before MakeDocument. The second has a document, but its one configured
    // layer has output switched off. The final check covers the program after both calls.
    EXPECT_EQ(BuildWorkProgram(program, services), BuildStatus::NoData);
    UseLayer(0, 0x0000FF).Output = 0;
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}}, true);
    drawing.MakeDocument();
    EXPECT_EQ(BuildWorkProgram(program, services), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());
}

TEST_F(WorkProgramTest, HoleLayerPlacesHolesAtItsInterval)
{
    LayerParam& layer = UseLayer(0, 0x00FF00, WORK_MODE_HOLE);
    layer.HoleParam.Interval = 3.0;
    drawing.Add(0x00FF00, {{0, 0}, {10, 0}}, false);
    drawing.MakeDocument();
    ASSERT_EQ(BuildWorkProgram(program, services), BuildStatus::Ok);
    const Replay replay = ReplayProgram(program);
    // On a line of length 10 an interval of 3 gives holes at 0, 3, 6 and 9. The next would be at
    // 12, past the end, and the end point gets no hole of its own.
    ASSERT_EQ(replay.holes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(replay.holes[i].first, 3.0 * static_cast<double>(i), 1e-4 + 1e-9) << i;
        EXPECT_NEAR(replay.holes[i].second, 0.0, 1e-4 + 1e-9) << i;
    }
}

} // namespace
