/*
 * Feeds hand-made scan lines to the engrave pass writers and compares the resulting records, so no
 * path library result is involved. Segments given in mm become a PathObject, a writer turns it
 * into records in the fixture's program, and the tests compare either text dumps or single words
 * of those records. Lengths appear in units of 10000 a mm, and a dump leaves out trailing zero
 * words, so a move by nothing reads "15/3". Single-head passes come with header and closing
 * records, while the double-head writer is called for the runs alone. Speed row choice, line
 * shortening and lead lengths are also tested by direct calls.
 */
#include "builder/engrave_passes.h"
#include "builder/layer_passes.h"
#include "builder_fixture.h"
#include "program/program_append.h"
#include "../../program/tests/record_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace builder_test;
using program_test::Codes;
using program_test::DumpProgram;

// Coordinates are in mm. The levels default to 255, so a plain engrave line needs only its four
// coordinates.
struct Seg {
    double x0, y0, x1, y1;
    std::int16_t level0 = 255;
    std::int16_t level1 = 255;
};

// One scan-line object with the segments in order, as the path library
// returns it.
PathObject* ScanObject(const std::vector<Seg>& segs)
{
    // The caller owns the returned object and has to free it through FreePathObjects; the tests
    // wrap it in Objects at once.
    auto* object = new PathObject;
    for (const Seg& g : segs) {
        auto* s = new PathSegment;
        // The flag is set as soon as either end is below full level, so {254, 200} sets it and
        // {255, 255} does not.
        s->runFlag = g.level0 != 255 || g.level1 != 255 ? 1 : 0;
        s->startLevel = g.level0;
        s->endLevel = g.level1;
        s->startX = g.x0;
        s->startY = g.y0;
        s->endX = g.x1;
        s->endY = g.y1;
        AppendPathSegment(&object->segments, s);
    }
    return object;
}

// Lets a unique_ptr release the object through FreePathObjects, also when a failed ASSERT leaves
// the test early.
struct RingFree {
    void operator()(PathObject* p) const { FreePathObjects(p); }
};
using Objects = std::unique_ptr<PathObject, RingFree>;

// Horizontal lines 10 mm long, `count` of them `step` apart from y = 0,
// one way or alternating.
std::vector<Seg> SquareLines(int count, double step, bool bothWays)
{
    // Each y is computed from the index, not summed up, so no rounding error builds up over the
    // lines. With bothWays the odd lines run from 10 back to 0 and start at the x where the line
    // before ended, which leaves a move in y only.
    std::vector<Seg> segs;
    for (int i = 0; i < count; ++i) {
        const double y = i * step;
        if (bothWays && i % 2 == 1)
            segs.push_back({10, y, 0, y});
        else
            segs.push_back({0, y, 10, y});
    }
    return segs;
}

class EngravePassTest : public BuilderTest {
protected:
    // The records of one pass of the layer over the objects.
    std::vector<std::string> Pass(const LayerParam& layer, PathObject* objects)
    {
        // Cleared first so that a test may run several passes and still index the records from 0.
        program.Clear();
        ProgramWriter writer(program);
        WriteLayerPass(writer, layer, objects);
        checkRaised = writer.Check().Raised();
        return DumpProgram(program);
    }
    // The records between the pass header (up to its parameter records) and
    // the closing LaserOff.
    std::vector<std::string> Body(const LayerParam& layer, PathObject* objects)
    {
        // Pass gives one string per record, so positions found in program also cut the dump. A
        // pass must contain a RelMove and a LaserOff for this. With records 10, 5, 7, 37, 19, 15,
        // 21, 36, 38, first is 5 and last stops at 8, just past the LaserOff, so the result holds
        // records 5 and 6.
        std::vector<std::string> all = Pass(layer, objects);
        std::size_t first = 0;
        while (first < program.size() && program[first].Code != CODE_REL_MOVE)
            ++first;
        std::size_t last = program.size();
        while (last > first && program[last - 1].Code != CODE_LASER_OFF)
            --last;
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last - 1)};
    }
    static LayerParam Layer(int mode)
    {
        // Only the mode is set, so the expected values rest on the LayerParam defaults, for
        // example a grade length of 0.8 mm (8000 units) and powers from 30 to 80.
        LayerParam layer;
        layer.WorkMode = mode;
        return layer;
    }

    BinProgram program;
    bool checkRaised = false;
};

// Every line of the fill must give exactly one RelMove followed by one record with a single run.
// The sign of the run carries the direction: 10 mm is 100000 to the right and -100000 on the odd
// lines of a two-way fill.
TEST_F(EngravePassTest, FilledSquareOneWayAndBothWays)
{
    for (bool bothWays : {false, true}) {
        Objects lines(ScanObject(SquareLines(100, 0.125, bothWays)));
        Pass(Layer(WORK_MODE_ENGRAVE), lines.get());
        EXPECT_EQ(Codes(program).front(), CODE_ENGRAVE_MODE);
        int moves = 0, runs = 0;
        for (std::size_t i = 0; i < program.size(); ++i) {
            const BinProgramRecord& r = program[i];
            if (r.Code == CODE_REL_MOVE) {
                ++moves;
                // Checked before the next record is read, since a move at the very end would have
                // none after it.
                ASSERT_LT(i + 1, program.size());
                const BinProgramRecord& line = program[i + 1];
                ASSERT_EQ(line.Code, CODE_X_GRAVE) << i;
                EXPECT_EQ(line.Sub, 1);
                const std::int32_t expected = bothWays && runs % 2 == 1 ? -100000 : 100000;
                EXPECT_EQ(WordInt(line.V[0]), expected) << runs;
                // The second word is the gap to the next run, which is zero after the last run of
                // a line.
                EXPECT_EQ(line.V[1], 0u);
                ++runs;
            }
        }
        EXPECT_EQ(moves, 100) << bothWays;
        EXPECT_EQ(runs, 100) << bothWays;
    }
}

// Pins the whole pass for one 10 mm line. The 200000 in record 19 is the fallback acceleration
// length of 20 mm.
TEST_F(EngravePassTest, HeaderAndClosingRecords)
{
    Objects lines(ScanObject({{0, 0, 10, 0}}));
    const std::vector<std::string> all = Pass(Layer(WORK_MODE_ENGRAVE), lines.get());
    const auto f = [](float v) { return std::to_string(WordInt(FloatWord(v))); };
    const std::vector<std::string> expected = {
        "10/0",
        "5/0 " + f(400.0f),
        "7/0 " + f(50.0f) + " " + f(50.0f),
        "37/0",
        "19/0 200000 " + f(20.0f) + " " + f(6000.0f) + " " + f(30.0f) + " " + f(1000.0f),
        "15/3",
        "21/1 100000",
        "36/0",
        "38/0",
    };
    EXPECT_EQ(all, expected);
}

TEST_F(EngravePassTest, RunsOfOneLinePackIntoRecords)
{
    Objects lines(ScanObject({
        {0, 0, 10, 0}, {20, 0, 30, 0},                                        // two squares side by side
        {0, 1, 1, 1}, {2, 1, 3, 1}, {4, 1, 5, 1}, {6, 1, 7, 1}, {8, 1, 9, 1}, // five runs
        {0, 2, 5, 2}, {5, 2, 10, 2},                                          // continued without a gap
        {40, 0, 40, 5}, {40, 7, 40, 9},                                       // vertical
    }));
    // Words alternate between run and gap, with at most four runs in a record. In the five-run
    // line the fourth run's gap closes the full record and the fifth run opens a new one. Segments
    // that touch stay two runs with a zero gap. Each move starts where the last run ended: from
    // (30, 0) to (0, 1) is -300000 10000. Vertical runs use code 22 instead of 21.
    const std::vector<std::string> expected = {
        "15/3",
        "21/2 100000 100000 100000",
        "15/3 -300000 10000",
        "21/4 10000 10000 10000 10000 10000 10000 10000 10000",
        "21/1 10000",
        "15/3 -90000 10000",
        "21/2 50000 0 50000",
        "15/3 300000 -20000",
        "22/2 50000 20000 20000",
    };
    EXPECT_EQ(Body(Layer(WORK_MODE_ENGRAVE), lines.get()), expected);
}

// Both bounds of a row are inclusive and the lowest matching index wins: 300 fits rows 0 and 1 and
// takes row 0. EPICount limits how many rows are searched.
TEST_F(EngravePassTest, SpeedRowMatchesOrFallsBack)
{
    EngraveConfig config;
    auto row = [](double min, double max, double acc) {
        EngraveSpeedRow r;
        r.MinSpeed = min;
        r.MaxSpeed = max;
        r.AccLen = acc;
        r.XAcc = acc * 100;
        return r;
    };
    config.SpeedRows[0] = row(100, 300, 5);
    config.SpeedRows[1] = row(300, 400, 6);
    config.SpeedRows[2] = row(0, 1000, 7);
    config.SpeedRows[9] = row(900, 1000, 8);
    struct Case {
        int count;
        double speed;
        double accLen; // 20: the fallback
    };
    const Case cases[] = {
        {0, 300, 20},  // no row in use
        {2, 300, 5},   // the first matching row
        {2, 400, 6},   // the upper bound matches
        {2, 401, 20},  // no row matches
        {3, 401, 7},   //
        {10, 950, 7},  // row 2 comes first
        {20, 2000, 20}, // a count beyond the table reads only its ten rows
        {-4, 300, 20},  // a negative count reads none
    };
    for (const Case& c : cases) {
        config.EPICount = c.count;
        const EngraveSpeedValues v = SelectSpeedRow(config, c.speed);
        EXPECT_EQ(v.AccLen, c.accLen) << c.count << " " << c.speed;
        // Compares the whole struct, so that no other value of a row that failed to match leaks
        // into the fallback.
        if (c.accLen == 20) {
            EXPECT_EQ(v, EngraveSpeedValues{}) << c.count << " " << c.speed;
        }
    }
    // With row 2 narrowed to 10, speed 950 falls through to row 9. This shows that a count of 20
    // still reaches the last of the ten rows.
    config.SpeedRows[2].MaxSpeed = 10;
    config.EPICount = 20;
    EXPECT_EQ(SelectSpeedRow(config, 950).AccLen, 8);
}

// The length is the total taken off, half at each end: 1.0 turns 0 to 10 into 0.5 to 9.5.
// Direction is kept, so a line drawn from right to left moves its start down and its end up. The
// values are exact in binary, which is why plain equality holds.
TEST_F(EngravePassTest, ShortenScanLines)
{
    struct Case {
        double length;
        Seg in;
        Seg out;
    };
    const Case cases[] = {
        {0.0, {0, 0, 10, 0}, {0, 0, 10, 0}},
        {1.0, {0, 0, 10, 0}, {0.5, 0, 9.5, 0}},
        {1.0, {10, 3, 0, 3}, {9.5, 3, 0.5, 3}},
        {1.0, {0, 0, 1, 0}, {0.25, 0, 0.75, 0}}, // not longer than twice: a quarter each end
        {1.0, {2, 0, 2, 10}, {2, 0.5, 2, 9.5}},  // vertical object: along y
    };
    for (const Case& c : cases) {
        Objects object(ScanObject({c.in}));
        ShortenScanLines(object.get(), c.length);
        const PathSegment& s = *object->segments;
        EXPECT_EQ(s.startX, c.out.x0) << c.length;
        EXPECT_EQ(s.startY, c.out.y0) << c.length;
        EXPECT_EQ(s.endX, c.out.x1) << c.length;
        EXPECT_EQ(s.endY, c.out.y1) << c.length;
    }
}

TEST_F(EngravePassTest, GradePowersByLevel)
{
    // Vertical outline edges: every lead length stays GradeLength (8000).
    Objects lines(ScanObject({
        {0, 0, 10, 0, 100, 100},
        {10, 1, 0, 1, 255, 255},
        {0, 2, 10, 2, 254, 200},
        {10, 3, 0, 3, 0, 0},
        {20, 0, 20, 5, 100, 90},
        {30, 0, 30, 5, 255, 255},
    }));
    LayerParam layer = Layer(WORK_MODE_GRADE_ENGRAVE);
    const std::vector<std::string> body = Body(layer, lines.get());
    const auto f = [](float v) { return std::to_string(WordInt(FloatWord(v))); };
    const std::string p100 = f(49.60784f) + " " + f(49.60784f);
    const std::string min = f(30.0f) + " " + f(30.0f);
    // A run takes the higher of its two end levels, and 254 and 255 both count as full. Level 100
    // gives 100 * (80 - 30) / 255 + 30 = 49.60784, and level 0 gives the minimum of 30. Full runs
    // along X use code 21 with run, gap, lead-in and lead-out; lower levels use code 24, with the
    // powers after the leads. Vertical runs, codes 22 and 25, carry no leads.
    const std::vector<std::string> expected = {
        "15/3",
        "24/0 100000 0 8000 8000 " + p100 + " " + min,
        "15/3 0 10000",
        "21/1 -100000 0 8000 8000",
        "15/3 0 10000",
        "21/1 100000 0 8000 8000",
        "15/3 0 10000",
        "24/0 -100000 0 8000 8000 " + min + " " + min,
        "15/3 200000 -30000",
        "25/0 50000 0 " + p100 + " " + min,
        "15/3 100000 -50000",
        "22/1 50000",
    };
    EXPECT_EQ(body, expected);
    EXPECT_EQ(WordInt(FloatWord(49.60784f)), 0x42466E6E);

    // A full power below the minimum burns at the minimum at every level.
    layer.GradeParam.GradePower1 = 10.0;
    // Called only to refill program. Record 6 is the first graded run, after five header records
    // and a move. Its two powers are worked out separately: the first is held at 30, while the
    // second keeps its value for level 100.
    Body(layer, lines.get());
    EXPECT_EQ(WordFloat(program[6].V[4]), 30.0f);
    EXPECT_EQ(WordFloat(program[6].V[5]), 49.60784f);
}

// The row is set in LaserGradeEngrave only, and its AccLen of 3 mm must show up as 30000. The
// speed of 250 equals the row's upper bound, so it also needs the inclusive match.
TEST_F(EngravePassTest, GradeHeaderUsesItsOwnSpeedTable)
{
    g_SysConfig.LaserGradeEngrave.EPICount = 1;
    g_SysConfig.LaserGradeEngrave.SpeedRows[0].MinSpeed = 200;
    g_SysConfig.LaserGradeEngrave.SpeedRows[0].MaxSpeed = 250;
    g_SysConfig.LaserGradeEngrave.SpeedRows[0].AccLen = 3;
    Objects lines(ScanObject({{0, 0, 10, 0, 100, 100}}));
    Pass(Layer(WORK_MODE_GRADE_ENGRAVE), lines.get());
    const auto f = [](float v) { return WordInt(FloatWord(v)); };
    EXPECT_EQ(Codes(program), (std::vector<int>{CODE_GRADE_ENGRAVE_MODE, CODE_SPEED, CODE_BLOW_ON, CODE_ENGRAVE_PARAMS,
                                                 CODE_GRADE_ENGRAVE_PARAMS, CODE_REL_MOVE, CODE_X_GRADE,
                                                 CODE_LASER_OFF, CODE_BLOW_OFF}));
    EXPECT_EQ(WordFloat(program[1].V[0]), 250.0f);
    EXPECT_EQ(WordInt(program[3].V[0]), 30000);
    // The grade parameters are the grade length of 0.8 mm, then the full power and the minimum
    // power, each twice.
    EXPECT_EQ(program_test::DumpRecord(program[4]), "23/0 8000 " + std::to_string(f(80.0f)) + " " +
                                                        std::to_string(f(80.0f)) + " " + std::to_string(f(30.0f)) +
                                                        " " + std::to_string(f(30.0f)));
}

TEST_F(EngravePassTest, GradeLeadsFollowTheOutlineEdges)
{
    // A serpentine fill whose right edge slopes at 45 degrees and whose left
    // edge is vertical; line step 0.125. The sloped edge gives the lead
    // 0.80818 mm (8081 units); the third line's gap ends the first-line
    // correction of lead-ins.
    Objects lines(ScanObject({
        {0, 0, 10, 0},
        {9.875, 0.125, 0, 0.125},
        {0, 0.25, 4, 0.25},
        {5, 0.25, 9.75, 0.25},
        {9.625, 0.375, 0, 0.375},
    }));
    LayerParam layer = Layer(WORK_MODE_GRADE_ENGRAVE);
    layer.GradeParam.GradeStepLength = 0.125;
    const std::vector<std::string> expected = {
        "15/3",
        "21/1 100000 0 8000 8081",
        "15/3 -1250 1250",
        "21/1 -98750 0 8081 8000",
        "15/3 0 1250",
        "21/1 40000 10000 8000 8000",
        "21/1 47500 0 8000 8081",
        "15/3 -1250 1250",
        "21/1 -96250 0 8000 8000",
    };
    EXPECT_EQ(Body(layer, lines.get()), expected);
}

// Where the edge gives no usable slope or the calculation has no finite result, the grade length
// must come back unchanged, even a negative one. 1e200 is finite itself, but its square overflows
// a double.
TEST(EdgeLead, DegenerateEdgesKeepFiniteLengths)
{
    auto side = [](std::vector<std::pair<double, double>> points) {
        EdgePoints e;
        for (auto [x, y] : points)
            e.Add(x, y);
        return e;
    };
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        EdgePoints edge;
        double gradeLength;
        double step;
        double expected;
    };
    const Case cases[] = {
        {"45 degrees", side({{0, 0}, {0.1, 0.1}, {5, 5}}), 0.8, 0.1, 0.8068083469605971},
        {"one point", side({{0, 0}}), 0.8, 0.1, 0.8},
        {"vertical", side({{3, 0}, {3, 0.1}}), 0.8, 0.1, 0.8},
        {"zero-length run", side({{3, 1}, {3, 1}}), 0.8, 0.1, 0.8},
        {"zero step", side({{0, 0}, {0.1, 0.1}}), 0.8, 0.0, 0.8},
        {"circle misses the line", side({{0, 0}, {0.1, 0.1}}), -0.16, 0.1, -0.16},
        {"overflowing squares", side({{0, 0}, {1e200, 1e200}}), 0.8, 0.1, 0.8},
        {"infinite step", side({{0, 0}, {0.1, 0.1}}), 0.8, inf, 0.8},
    };
    for (const Case& c : cases) {
        const double lead = EdgeLead(c.edge, c.gradeLength, c.step);
        EXPECT_TRUE(std::isfinite(lead)) << c.name;
        EXPECT_NEAR(lead, c.expected, 1e-12) << c.name;
    }
}

} // namespace

namespace {

// Uses the same segments as GradePowersByLevel, so the two expectations can be compared directly.
// Without leads the powers move up two words, to V[2] through V[5], and a full run is only its
// length and gap.
TEST_F(EngravePassTest, DoubleHeadGradeRunsUseTheShortLayoutWithoutLeads)
{
    Objects lines(ScanObject({
        {0, 0, 10, 0, 100, 100},
        {10, 1, 0, 1, 255, 255},
        {0, 2, 10, 2, 254, 200},
        {10, 3, 0, 3, 0, 0},
        {20, 0, 20, 5, 100, 90},
        {30, 0, 30, 5, 255, 255},
    }));
    const LayerParam layer = Layer(WORK_MODE_GRADE_ENGRAVE);
    ProgramWriter writer(program);
    // Writes neither header nor closing LaserOff, so the whole dump is compared and Body is not
    // needed.
    WriteDoubleHeadObjects(writer, layer, lines.get());
    const auto f = [](float v) { return std::to_string(WordInt(FloatWord(v))); };
    const std::string p100 = f(49.60784f) + " " + f(49.60784f);
    const std::string min = f(30.0f) + " " + f(30.0f);
    const std::vector<std::string> expected = {
        "15/3",
        "24/0 100000 0 " + p100 + " " + min, // level 100 along X: powers in V3 and V4
        "15/3 0 10000",
        "21/1 -100000", // level 255: a packed pair, no lead lengths
        "15/3 0 10000",
        "21/1 100000", // level 254
        "15/3 0 10000",
        "24/0 -100000 0 " + min + " " + min,
        "15/3 200000 -30000",
        "25/0 50000 0 " + p100 + " " + min,
        "15/3 100000 -50000",
        "22/1 50000",
    };
    EXPECT_EQ(DumpProgram(program), expected);
}

// Full runs can share a record here because they have no leads, where a single-head grade pass
// writes one record per run.
TEST_F(EngravePassTest, DoubleHeadGradeRunAcrossAGapKeepsItsLevelPerRun)
{
    // One line in two runs with a gap: the first run records the gap, the
    // packed pairs of a full-level line merge into one record.
    Objects lines(ScanObject({{0, 0, 4, 0, 255, 255}, {6, 0, 10, 0, 255, 255}, {0, 1, 4, 1, 50, 50},
                              {4, 1, 10, 1, 120, 120}}));
    const LayerParam layer = Layer(WORK_MODE_GRADE_ENGRAVE);
    ProgramWriter writer(program);
    WriteDoubleHeadObjects(writer, layer, lines.get());
    const std::vector<std::string> dump = DumpProgram(program);
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[0], "15/3");
    EXPECT_EQ(dump[1], "21/2 40000 20000 40000");
    EXPECT_EQ(dump[2], "15/3 -100000 10000");
    // Continued segments form one run at the higher level.
    const float power = static_cast<float>(120 * (80.0 - 30.0) * 0.00392156862745098 + 30.0);
    EXPECT_EQ(program[3].Code, CODE_X_GRADE);
    // The segments from 0 to 4 and from 4 to 10 touch, so they become one run of 10 mm. Level 50
    // of the first part leaves no record of its own.
    EXPECT_EQ(WordInt(program[3].V[0]), 100000);
    EXPECT_EQ(WordInt(program[3].V[1]), 0);
    EXPECT_EQ(WordFloat(program[3].V[2]), power);
}

} // namespace
