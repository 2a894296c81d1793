/*
 * Feeds short plotter command strings to CPltReader and compares the polylines that come back. The
 * table cases go through ReadPlt, which checks the rings, flattens them and keeps the group number
 * as the pen next to its segments. The other tests cover a very long command, the object box,
 * malformed input and the segment budget, and most of them call the reader directly. What ReadPlt
 * returns is a plain copy, so it stays usable after the ring goes out of scope.
 */
#include "plt_reader.h"

#include "ring_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fennick {
namespace {

using test::Flatten;
using test::Segment;

struct Drawn {
    int pen;
    std::vector<Segment> segments;
};

std::vector<Drawn> ReadPlt(const std::string& text)
{
    LayerRing ring = CPltReader().Read({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(test::CheckRings(ring.get()), "");
    std::vector<Drawn> out;
    for (const auto& object : Flatten(ring.get()))
        out.push_back({object.group, object.segments});
    return out;
}

struct PltCase {
    const char* name;
    std::string text;
    std::vector<Drawn> expected;
};

class PltCommands : public testing::TestWithParam<PltCase> {};

TEST_P(PltCommands, DrawTheExpectedPolylines)
{
    const std::vector<Drawn> drawn = ReadPlt(GetParam().text);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(drawn.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].pen, GetParam().expected[i].pen) << "object " << i;
        EXPECT_EQ(drawn[i].segments, GetParam().expected[i].segments) << "object " << i;
    }
}

// Expected objects stand in ring order, grouped by pen, not in drawing order. In PensRegroup pen 2
// draws to 1,1, pen 3 to 2,2 and pen 2 again to 3,3, so both strokes of pen 2 come before the one
// of pen 3. Each stroke starts where the last ended, since a pen change keeps the position. The
// case name becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PltCommands,
    testing::Values(
        PltCase{"Square", "IN;SP1;PU0,0;PD100,0;PD100,100;PU;\n", {{1, {{0, 0, 100, 0}, {100, 0, 100, 100}}}}},
        // A command with several pairs draws to every pair; an odd last number is ignored.
        PltCase{"PairList", "PD10,20,30,40;", {{0, {{0, 0, 10, 20}, {10, 20, 30, 40}}}}},
        PltCase{"PairListSpaces", "PU;PA-100,-100;PD 100,-100, 100, 100;",
                {{0, {{-100, -100, 100, -100}, {100, -100, 100, 100}}}}},
        PltCase{"OddNumber", "PD10,20,30;", {{0, {{0, 0, 10, 20}}}}},
        PltCase{"PaWithPenUp", "PU10,10;PA20,20;PD;PA30,30;", {{0, {{20, 20, 30, 30}}}}},
        PltCase{"PuKeepsPoint", "PU5,5;PU;PD;PA50,50;", {{0, {{5, 5, 50, 50}}}}},
        PltCase{"PlusIsNoMove", "PU+5,5;PD1,1;", {{0, {{0, 0, 1, 1}}}}},
        // The last command counts even without a terminator or inside the last three bytes.
        PltCase{"Unterminated", "PD100,100", {{0, {{0, 0, 100, 100}}}}},
        PltCase{"EndsInLastBytes", "PD7,7;", {{0, {{0, 0, 7, 7}}}}},
        PltCase{"DecimalsLowerCaseCrLf", "pu -10.7, 20.9;\r\npd 30 40\r\n", {{0, {{-10, 20, 30, 40}}}}},
        PltCase{"PensRegroup", "SP2;PD1,1;SP3;PD2,2;SP2;PD3,3;",
                {{2, {{0, 0, 1, 1}}}, {2, {{2, 2, 3, 3}}}, {3, {{1, 1, 2, 2}}}}},
        PltCase{"SpWithoutNumber", "SP1;SP;PD1,1;", {{1, {{0, 0, 1, 1}}}}},
        PltCase{"LowerPSelectsPenZero", "SP1;Sp;PD1,1;", {{0, {{0, 0, 1, 1}}}}},
        PltCase{"HugePenIsClamped", "SP70000;PD1,1;SP-3;PD2,2;",
                {{kMaxPltPen, {{0, 0, 1, 1}}}, {0, {{1, 1, 2, 2}}}}},
        PltCase{"DeviceControlPrefix", "\x1b.(;\x1b.I81;;17:IN;PD10,10;", {{0, {{0, 0, 10, 10}}}}},
        PltCase{"HugeCoordinateSaturates", "PD1e30,-99999999999;", {{0, {{0, 0, 2147483647, -2147483648.0}}}}},
        PltCase{"OtherCommandsSkipped", "IN;CI50;PR10,10;LBtext\x03;", {}}),
    [](const testing::TestParamInfo<PltCase>& p) { return std::string(p.param.name); });

TEST(PltReader, CommandLongerThanAnyBufferKeepsTheWholeFile)
{
    std::string text = "SP1;PU0,0;PD1,1";
    // Adds the pairs 2,2 to 199,199 to the single pair 1,1, which makes 199 segments in one
    // command. The last runs from 198,198 to 199,199, and the polyline after the PU must start at
    // that point.
    for (int i = 2; i < 200; ++i)
        text += "," + std::to_string(i) + "," + std::to_string(i);
    text += ";PU;PD5,5;";
    ASSERT_GT(text.size(), 600u);
    const std::vector<Drawn> drawn = ReadPlt(text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].segments.size(), 199u);
    EXPECT_EQ(drawn[0].segments.back(), (Segment{198, 198, 199, 199}));
    EXPECT_EQ(drawn[1].segments, (std::vector<Segment>{{199, 199, 5, 5}}));
}

TEST(PltReader, BoxCoversEveryPoint)
{
    // The largest x, 50, occurs only in the pen-up start point, so the box must include the start
    // as well as the points drawn to.
    const std::string text = "PU50,50;PD-20,10,30,-40,0,90;";
    LayerRing ring = CPltReader().Read({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    const auto objects = Flatten(ring.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].minX, -20);
    EXPECT_EQ(objects[0].minY, -40);
    EXPECT_EQ(objects[0].maxX, 50);
    EXPECT_EQ(objects[0].maxY, 90);
}

TEST(PltReader, TinyAndHostileInputGiveNothingOrWellFormedRings)
{
    const std::vector<std::string> inputs = {"", "P", "PD", "PD;", ";;;", "\n\n\n", std::string(5, '\0'),
                                             "PD,,,,;", "PD-;PA.;PU-.e;", "SP99999999999999999999;PD1,1"};
    // Only the form of the rings is checked here; a null ring passes too.
    for (const std::string& text : inputs) {
        LayerRing ring = CPltReader().Read({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        EXPECT_EQ(test::CheckRings(ring.get()), "") << text;
    }
    EXPECT_EQ(ReadPlt("PD").size(), 0u);
    EXPECT_EQ(ReadPlt("PD;").size(), 0u);
}

} // namespace
} // namespace fennick

namespace fennick {
namespace {

TEST(PltReader, DrawingBeyondTheSegmentBudgetGivesNothing)
{
    // Holds four segments in two polylines of two each. A budget of 4 accepts them and 3 gives
    // null, so the budget counts across the whole drawing, and a drawing above it is dropped
    // whole, not cut short.
    const std::string text = "PD1,1,2,2;PU;PD3,3,4,4;";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_NE(CPltReader(4).Read(bytes), nullptr);
    EXPECT_EQ(CPltReader(3).Read(bytes), nullptr);
}

} // namespace
} // namespace fennick
