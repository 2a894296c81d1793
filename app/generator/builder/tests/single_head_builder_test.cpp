/*
 * Turns polylines into work programs and checks them record by record or by replaying them into
 * cuts and holes in drawing coordinates. A PolylineSource takes the place of the drawing, and
 * Build hands it to the builder together with services that record messages and progress. Layers,
 * array and machine settings are globals read during the build, so a test sets them before it
 * calls Build, and the tests whose cases differ in settings reset them for each case. Two tests
 * also pass the program through a work file before the replay, which covers writing and reading.
 */
#include "builder_fixture.h"
#include "program/program_append.h"
#include "program/work_file.h"
#include "../../program/tests/record_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace builder_test;
using program_test::Codes;
using program_test::DumpProgram;
using program_test::DumpRecord;

// The first point is repeated at the end, so the outline closes and its replay has five points.
const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

class SingleHeadBuilderTest : public BuilderTest {
protected:
    BuildStatus Build(PolylineSource& source)
    {
        // A test may build more than once, so the records of the last build are dropped first.
        program.Clear();
        return BuildProgramFromSource(source, program, services);
    }
    BinProgram program;
    RecordingServices services;
};

TEST_F(SingleHeadBuilderTest, SquareGivesTheGoldenProgramAndReadsBackInPlace)
{
    UseLayer(0, 0x0000FF);
    PolylineSource source;
    source.Add(0, kSquare);
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    const std::vector<std::uint8_t> bytes = SerializeProgram(program);
    EXPECT_EQ(bytes.size(), 756u);
    EXPECT_EQ(bytes, program_test::ReadHexTable(program_test::GoldenPath("square_10mm.hex")));
    EXPECT_EQ(services.progress, (std::vector<double>{5.0, 30.0, 90.0, 100.0, 101.0}));

    // The process id keeps test runs at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qm_square_" + std::to_string(::getpid()) + ".las")).string();
    ASSERT_EQ(WriteWorkFile(path, program), WorkFileStatus::Ok);
    BinProgram back;
    ASSERT_EQ(ReadWorkFile(path, &back), WorkFileStatus::Ok);
    std::filesystem::remove(path);
    const Replay replay = ReplayProgram(back);
    ASSERT_EQ(replay.cuts.size(), 1u);
    ASSERT_EQ(replay.cuts[0].size(), kSquare.size());
    for (std::size_t i = 0; i < kSquare.size(); ++i) {
        // Within one program unit, 0.0001 mm (truncation of the datum and corners).
        EXPECT_NEAR(replay.cuts[0][i].first, kSquare[i].first, 1e-4 + 1e-9) << i;
        // The extra 1e-9 lets a difference of exactly one unit pass despite floating-point error.
        EXPECT_NEAR(replay.cuts[0][i].second, kSquare[i].second, 1e-4 + 1e-9) << i;
    }
}

TEST_F(SingleHeadBuilderTest, EmptyDrawingOrNoPathsGivesAnEmptyProgram)
{
    PolylineSource empty;
    EXPECT_EQ(Build(empty), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());

    // A shape whose layer gives no paths: not even Version and WorkBegin stay.
    struct NoPaths final : ProgramSource {
        // The bounds report one shape, so the drawing does not count as empty and the build learns
        // only from the null layer paths that there is nothing to write.
        std::span<const qm::RectF> ShapeBounds() const override { return bounds; }
        PathLayer* BuildLayerPaths(float, std::span<const std::size_t>, WorkerServices&) override { return nullptr; }
        std::vector<qm::RectF> bounds{{0, 0, 10, 10}};
    } none;
    EXPECT_EQ(BuildProgramFromSource(none, program, services), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SingleHeadBuilderTest, FeedBandsKeepTheirDrawnDistance)
{
    g_SysConfig.IFWITHFEED = 1; // RangeY 600
    UseLayer(0, 0x0000FF);
    struct Case {
        const char* name;
        double nearY; // drawing y of the first part's far edge (machine y = -y)
    };
    // The second case has no shape within the table at offset 0, so the
    // first band is itself output shifted.
    for (const Case& c : {Case{"first band at 0", -100.0}, Case{"first band shifted", -700.0}}) {
        // In the first case machine y is 50 to 100 for the first square and 800 to 850 for the
        // second, so a table of 600 mm cannot hold both. In the second case 650 to 700 puts even
        // the first square past the table.
        const double a = c.nearY;
        const double b = a - 750.0; // 1.5 table heights further on
        PolylineSource source;
        source.Add(0, {{0, a}, {20, a}, {20, a + 50}, {0, a + 50}, {0, a}});
        source.Add(0, {{5, b}, {25, b}, {25, b + 50}, {5, b + 50}, {5, b}});
        ASSERT_EQ(Build(source), BuildStatus::Ok) << c.name;
        // Paths are requested once per band, so two bands give two calls.
        EXPECT_EQ(source.calls, 2) << c.name;
        int bandMoves = 0;
        for (const BinProgramRecord& r : program.Records())
            bandMoves += r.Code == CODE_REL_MOVE && r.Sub == FORM_BAND_MOVE;
        // The shift of the first band does not count as a band move, so the number is 1 in both
        // cases.
        EXPECT_EQ(bandMoves, 1) << c.name;
        EXPECT_EQ(program.back().Code, CODE_WORK_END);

        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("qm_feed_" + std::to_string(::getpid()) + ".las")).string();
        ASSERT_EQ(WriteWorkFile(path, program), WorkFileStatus::Ok);
        BinProgram back;
        ASSERT_EQ(ReadWorkFile(path, &back), WorkFileStatus::Ok);
        std::filesystem::remove(path);
        const Replay replay = ReplayProgram(back);
        ASSERT_EQ(replay.cuts.size(), 2u) << c.name;
        const auto& first = replay.cuts[0][0];
        const auto& second = replay.cuts[1][0];
        // Only the distance between the two starts is checked, 5 mm in x and -750 mm in y. Each
        // start may be off by one unit of 0.0001 mm, which gives the 2e-4.
        EXPECT_NEAR(second.first - first.first, 5.0, 2e-4) << c.name;
        EXPECT_NEAR(second.second - first.second, b - a, 2e-4) << c.name;
    }
}

TEST_F(SingleHeadBuilderTest, ShapeTooTallForABandIsAnError)
{
    g_SysConfig.IFWITHFEED = 1;
    UseLayer(0, 0x0000FF);
    PolylineSource source;
    // This shape is 50 mm tall and fits; the next needs 700 mm where a band has 600.
    source.Add(0, {{0, -100}, {10, -100}, {10, -50}});
    source.Add(0, {{0, -1400}, {10, -1400}, {10, -700}}); // 700 mm tall
    EXPECT_EQ(Build(source), BuildStatus::Error);
    EXPECT_EQ(services.messages, std::vector<std::string>{"ShapeTallerThanFeedBand"});
    EXPECT_TRUE(services.aborted);
}

TEST_F(SingleHeadBuilderTest, HolesAreDrilledAtEveryPassAndAtTheDatum)
{
    LayerParam& layer = UseLayer(3, 0x00FF00, WORK_MODE_HOLE);
    layer.Times = 3;
    layer.HoleParam.Blow = 0;
    g_ProjectParams.LaserHeadPos = HEAD_CENTER; // the single hole lies on the datum
    PolylineSource source;
    source.Add(3, {{5, 5}}, true);
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    const std::vector<std::string> dump = DumpProgram(program);
    // Three passes of these four records and the closing record make the 13 compared below. 15/3
    // has no numbers because the head is already at the hole, yet the move and the drilling are
    // written in each pass.
    const std::vector<std::string> pass = {"12/0", "8/0 1112014848 1112014848", "15/3", "13/0 800"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("29/0");
    const std::vector<std::string> tail(dump.end() - 13, dump.end());
    EXPECT_EQ(tail, expected);
}

TEST_F(SingleHeadBuilderTest, RepeatedHolePointInsidePassIsSkipped)
{
    UseLayer(3, 0x00FF00, WORK_MODE_HOLE).HoleParam.Blow = 0;
    PolylineSource source;
    // The second point repeats the first within one pass, so 3 points give 2 holes.
    source.Add(3, {{0, 0}, {0, 0}, {3, 0}}, true);
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    EXPECT_EQ(ReplayProgram(program).holes.size(), 2u);
}

TEST_F(SingleHeadBuilderTest, PassesFollowTimesAndUnknownModesWriteNothing)
{
    // Only layer 0 writes passes: 3 for Times 3, none for Times 0 and none for mode 7, and the
    // build still ends Ok.
    UseLayer(0, 0x0000FF).Times = 3;
    UseLayer(1, 0x00FF00).Times = 0;
    UseLayer(2, 0xFF0000).WorkMode = 7;
    PolylineSource source;
    source.Add(0, {{0, 0}, {10, 0}});
    source.Add(1, {{0, 5}, {10, 5}});
    source.Add(2, {{0, 9}, {10, 9}});
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    const std::vector<int> codes = Codes(program);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CODE_CUT_MODE), 3);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CODE_LASER_ON), 3);
}

TEST_F(SingleHeadBuilderTest, CutRecordsFollowBlowModeAndDelays)
{
    struct Case {
        int blowMode;
        double delay;
        std::vector<int> codes; // the records of one object pass after CutDelays
    };
    // 37 comes before the first move with ALWAYS_BLOW and after it with BLOW_LIGHT; 38 is last in
    // both. With a delay, a 2 goes before and after each of 35 and 36.
    const Case cases[] = {
        {NOT_BLOW, 0.0, {15, 35, 15, 36}},
        {BLOW_LIGHT, 0.0, {15, 37, 35, 15, 36, 38}},
        {ALWAYS_BLOW, 0.0, {37, 15, 35, 15, 36, 38}},
        {NOT_BLOW, 0.5, {15, 2, 35, 2, 15, 2, 36, 2}}, // 0.5 is not 0: Delay 0
    };
    for (const Case& c : cases) {
        // Settings are global, so each case starts from the defaults and not from the last case's
        // delays.
        ResetAllSettingsToDefaults();
        LayerParam& layer = UseLayer(0, 0x0000FF);
        layer.CutParam.BlowMode = static_cast<std::uint8_t>(c.blowMode);
        layer.CutParam.DelayBeforeOpen = layer.CutParam.DelayAfterOpen = c.delay;
        layer.CutParam.DelayBeforeClose = layer.CutParam.DelayAfterClose = c.delay;
        PolylineSource source;
        source.Add(0, {{0, 0}, {10, 0}, {10, 0}}); // the repeated end point writes no move
        ASSERT_EQ(Build(source), BuildStatus::Ok);
        std::vector<int> codes = Codes(program);
        const auto delays = std::find(codes.begin(), codes.end(), CODE_CUT_DELAYS);
        ASSERT_NE(delays, codes.end());
        // Starts after CutDelays and leaves out the last record, which closes the program and is
        // no part of the object pass.
        const std::vector<int> tail(delays + 1, codes.end() - 1);
        EXPECT_EQ(tail, c.codes) << c.blowMode << ' ' << c.delay;
    }
}

TEST_F(SingleHeadBuilderTest, ValuesBeyondTheirFieldsAreAnError)
{
    struct Case {
        const char* name;
        double delay;
        double x;
    };
    // 70000 is above 65535, the most that 16 bits hold. 3e5 mm at 10000 units a mm is 3e9, above
    // the signed 32-bit limit of 2147483647.
    for (const Case& c : {Case{"delay beyond 16 bits", 70000.0, 10.0}, Case{"length beyond 32 bits", 0.0, 3e5}}) {
        ResetAllSettingsToDefaults();
        UseLayer(0, 0x0000FF).CutParam.DelayAfterOpen = c.delay;
        // Fresh services drop the message of the previous case, so each case is compared with
        // exactly one.
        RecordingServices fresh;
        services = fresh;
        PolylineSource source;
        source.Add(0, {{0, 0}, {c.x, 0}});
        EXPECT_EQ(Build(source), BuildStatus::Error) << c.name;
        EXPECT_EQ(services.messages, std::vector<std::string>{"ProgramValueOutOfRange"}) << c.name;
    }
}

TEST_F(SingleHeadBuilderTest, ArrayAndImmediateOutputHeaders)
{
    UseLayer(0, 0x0000FF);
    PolylineSource source;
    source.Add(0, kSquare);

    // A negative count is kept in ArrayParam but counts as one copy.
    g_ArrayParam.ArrayNumX = -3;
    g_ArrayParam.ArrayNumY = 2;
    g_ArrayParam.ArrayOffsetY = 5.0;
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    // In x one copy spans 0 to 100000. In y two copies of 10 mm with 5 mm between them make 25 mm,
    // from -100000 to 150000.
    EXPECT_EQ(DumpRecord(program[2]), "32/0 0 -100000 100000 150000");
    // Each step is size plus offset: 10 + 0 mm in x and 10 + 5 mm in y.
    EXPECT_EQ(DumpRecord(program[6]), "34/0 -3 100000 2 150000");

    g_SoftConfig.IfImmediateOut = 1;
    // Back to a single copy, so the header below holds the bounds of one square.
    g_ArrayParam = ArrayParamBlock{};
    ASSERT_EQ(Build(source), BuildStatus::Ok);
    EXPECT_EQ(DumpRecord(program[2]), "33/0 20 -99980 100019 20");
    const std::vector<int> codes = Codes(program);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CODE_ABS_MOVE), 0);
}

TEST_F(SingleHeadBuilderTest, CancelLeavesNoProgram)
{
    UseLayer(0, 0x0000FF);
    PolylineSource source;
    source.Add(0, kSquare);
    // The same square builds Ok in other tests, so the empty program comes from the cancel alone.
    services.cancelAfterProgress = 1;
    EXPECT_EQ(Build(source), BuildStatus::Cancelled);
    EXPECT_TRUE(program.empty());
}

} // namespace
