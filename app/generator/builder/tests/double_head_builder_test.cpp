// Double-head programs of real drawing objects through the path library.
#include "double_head_fixture.h"
#include "fake_tressle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace builder_test;
using Corners = std::vector<std::pair<double, double>>;

// The head records of a program (codes 41 to 45), in order.
std::vector<std::string> HeadRecords(const BinProgram& program)
{
    std::vector<std::string> out;
    for (const BinProgramRecord& r : program.Records()) {
        if (r.Code >= CODE_MULTI_LASER_DIS && r.Code <= CODE_MULTI_LASER_DIS_EDGE)
            out.push_back(program_test::DumpRecord(r));
    }
    return out;
}

int CountCode(const BinProgram& program, int code)
{
    return static_cast<int>(std::count_if(program.Records().begin(), program.Records().end(),
                                          [code](const BinProgramRecord& r) { return r.Code == code; }));
}

// The corners of the squares of an array at pitch 15.
Corners ArrayCorners(int columns, int rows, double x, double y)
{
    Corners corners;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            corners.emplace_back(x + 15.0 * c, y + 15.0 * r);
    }
    // Sorting lets the tests compare which squares were cut without depending on the order of
    // cutting.
    std::sort(corners.begin(), corners.end());
    return corners;
}

// A single output names the other head first and the working head last, so the sequence for head 2
// ends with 42/0 2.
const std::vector<std::string> kSingleHead2 = {"44/0", "42/0 1", "45/0", "42/0 2"};
const std::vector<std::string> kSingleHead1 = {"44/0", "42/0 2", "45/0", "42/0 1"};
// The program end when head 2 is home: 250000 is the head distance of 25 mm at 10000 units a
// millimetre, and the last record leaves head 2 current.
const std::vector<std::string> kEndHome2 = {"44/0", "42/0 1", "41/0 250000", "43/0", "42/0 2"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Compares the complete dump of one 10 mm square at the origin, so a record added, dropped or
// moved anywhere in the program fails here.
TEST_F(DoubleHeadTest, SquareGivesTheGoldenRecords)
{
    UseLayer(0, kCutColor);
    Square(0, 0);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    // The start move to -20 -20 is the 0.002 mm datum margin in units. The later relative move of
    // 20 20 makes up for it and brings the head to the corner at the origin.
    const std::vector<std::string> expected = {
        // the single-head header
        "1/0", "28/0", "32/0 0 -100000 100000", "30/0 1", "31/0 0 1101004800",
        "40/0 20000 1101004800 1112014848 1112014848", "34/0 1 100000 1 100000", "36/0",
        // head 2 is home; the datum x -0.002 lies below the head distance 25
        "42/0 1", "14/3 -20 -20",
        // cut header
        "9/0", "5/0 1109393408", "6/0 1109393408 1109393408 1109393408 1109393408", "20/0",
        // single output by head 1 (centre 5 < 450)
        "44/0", "42/0 2", "45/0", "42/0 1",
        // the single-head paths
        "15/3 20 20", "35/0", "15/3 99999", "15/3 0 -100000", "15/3 -99999", "15/3 0 100000", "36/0",
        // program end with the home head 2
        "44/0", "42/0 1", "41/0 250000", "43/0", "42/0 2", "29/0"};
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(services.progress, std::vector<double>{5.0});
    EXPECT_TRUE(services.messages.empty());
}

// The arrays of 2 rows of 10 mm squares at pitch 15, from x = 500 (head 2
// stays current) or 420 (the columns straddle the middle of the table).
TEST_F(DoubleHeadTest, ArraysAreDividedBetweenTheHeads)
{
    struct Case {
        const char* name;
        int columns;
        double x;
        double headDistance;
        std::vector<std::string> heads; // the head records
        Corners byHead2;                // squares cut by head 2 itself
        Corners byHead1;
        Corners byFollower;             // cut by the following head
    };
    // 300000 is 30 mm, the shift between the two halves: two columns at pitch 15. The program end
    // writes the head distance in the same place instead.
    const std::vector<std::string> dual = {"44/0", "42/0 1", "41/0 300000", "43/0", "42/0 2"};
    // Four columns from 500 are split at column 2, so head 2 cuts from 530 while the other head
    // follows 30 mm behind at 500. A head distance of 35 is more than that shift, so the third
    // array is worked by side: centres 425 and 440 lie left of the middle at 450 and go to head 1,
    // 455 and 470 go to head 2.
    const Case cases[] = {
        {"2 x 4, head 2 works columns 2 and 3", 4, 500, 25, Join({dual, kEndHome2}),
         ArrayCorners(2, 2, 530, 0), {}, ArrayCorners(2, 2, 500, 0)},
        {"5 columns: column 4 by a single output", 5, 500, 25, Join({dual, kSingleHead2, kEndHome2}),
         ArrayCorners(3, 2, 530, 0), {}, ArrayCorners(2, 2, 500, 0)},
        {"head distance 35: each square by its side", 4, 420, 35,
         Join({kSingleHead2, kSingleHead1, {"44/0", "42/0 1", "41/0 350000", "43/0", "42/0 2"}}),
         ArrayCorners(2, 2, 450, 0), ArrayCorners(2, 2, 420, 0), {}},
        {"one column: single outputs only", 1, 500, 25, Join({kSingleHead2, kEndHome2}), ArrayCorners(1, 2, 500, 0),
         {}, {}},
    };
    for (const Case& c : cases) {
        // The fixture resets the settings around the whole test and not between rounds, so each
        // case has to clear the settings and the drawing left by the one before.
        ResetAllSettingsToDefaults();
        g_SysConfig.WorkBench.HeaderDistance = c.headDistance;
        UseLayer(0, kCutColor);
        drawing.list.RemoveAll();
        SquareArray(1, c.columns, 2, c.x, 0);
        ASSERT_EQ(Build(), BuildStatus::Ok) << c.name;
        EXPECT_EQ(HeadRecords(program), c.heads) << c.name;
        const HeadReplay replay = ReplayHeads(program, c.headDistance);
        // Index 0 collects what the following head cuts, 1 and 2 what those heads cut themselves.
        Corners byHead[3];
        for (std::size_t i = 0; i < replay.cuts.size(); ++i) {
            HeadReplay one;
            one.cuts.push_back(replay.cuts[i]);
            // Each cut goes through CutCorners alone, so that its corner can be filed under the
            // head recorded at the same index.
            byHead[replay.heads[i]].push_back(CutCorners(one)[0]);
        }
        for (Corners& corners : byHead)
            std::sort(corners.begin(), corners.end());
        EXPECT_EQ(byHead[2], c.byHead2) << c.name;
        EXPECT_EQ(byHead[1], c.byHead1) << c.name;
        EXPECT_EQ(byHead[0], c.byFollower) << c.name;
        EXPECT_EQ(CutCorners(replay), ArrayCorners(c.columns, 2, c.x, 0)) << c.name << ": every square once";
    }
}

TEST_F(DoubleHeadTest, DualOutputWritesOnlyTheWorkedHalf)
{
    UseLayer(0, kCutColor);
    SquareArray(1, 4, 2, 500, 0);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    const std::vector<std::string> dump = Dump();
    // header, start move (no head change), cut header, then the dual output
    const std::vector<std::string> head(dump.begin() + 8, dump.begin() + 19);
    // The last record is the move to the right half: 30 mm from 500 to 530 plus the 0.002 mm
    // margin, or 300020 units. No move leads to the left half, because the following head reaches
    // it.
    EXPECT_EQ(head, (std::vector<std::string>{"14/3 4999979 -20", "9/0", "5/0 1109393408",
                                              "6/0 1109393408 1109393408 1109393408 1109393408", "20/0", "44/0",
                                              "42/0 1", "41/0 300000", "43/0", "42/0 2", "15/3 300020 20"}));
    // Eight squares need four laser-on records, since each one serves both heads.
    EXPECT_EQ(CountCode(program, CODE_LASER_ON), 4);
    // In order: the header, the start move, the cut header, the head records of the dual output,
    // seven records for each of four squares, the head records of the program end, and the closing
    // record.
    EXPECT_EQ(dump.size(), 8u + 1 + 4 + 5 + 4 * 7 + 5 + 1);
}

TEST_F(DoubleHeadTest, EditedArraysAreWorkedShapeByShape)
{
    struct Case {
        const char* name;
        int column, row;     // the copy edited
        double moveX;        // moved by this in x, or deleted when 0
    };
    // Each edit breaks the match between columns 0 and 1 and columns 2 and 3, in either half.
    // Deleting the copy at column 0, row 1 takes away the corner cell that the shift is measured
    // from, while row 0 still keeps column 0 in the group.
    const Case cases[] = {
        {"copy moved by 1 mm", 1, 0, 1.0},
        {"copy in the worked half moved", 3, 1, 1.0},
        {"copy deleted", 2, 1, 0.0},
        {"corner cell deleted", 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        ResetAllSettingsToDefaults();
        g_SysConfig.WorkBench.HeaderDistance = 25.0;
        UseLayer(0, kCutColor);
        drawing.list.RemoveAll();
        Corners expected;
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 4; ++col) {
                double x = 500 + 15.0 * col;
                if (col == c.column && r == c.row) {
                    // A deleted copy is skipped before it is drawn or expected. The zero comes
                    // straight from the table and not from arithmetic, so an exact comparison is
                    // enough.
                    if (c.moveX == 0.0)
                        continue;
                    x += c.moveX;
                }
                // A moved copy keeps its array column and row, so its bounds are what shows that
                // it no longer repeats its partner.
                Square(x, 15.0 * r).SetArrayPlace(1, col, r);
                expected.emplace_back(x, 15.0 * r);
            }
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Build(), BuildStatus::Ok) << c.name;
        // A dual output writes this record as well, so a count of 2 would mean that the edited
        // array was still divided.
        EXPECT_EQ(CountCode(program, CODE_MULTI_LASER_ON), 1) << c.name << ": only the program end";
        EXPECT_EQ(CutCorners(ReplayHeads(program, 25.0)), expected) << c.name;
    }
}

TEST_F(DoubleHeadTest, ProgramEndFollowsHomeHeadAndHeadDistance)
{
    struct Case {
        double headDistance;
        std::uint8_t homeDirX;
        std::vector<std::string> tail;
    };
    // Home direction 0 ends on head 2 and 1 ends on head 1. With a head distance of 0 the first
    // head selection and the 41/0 record drop out, which leaves four records instead of six.
    const Case cases[] = {
        {25.0, 0, {"44/0", "42/0 1", "41/0 250000", "43/0", "42/0 2", "29/0"}},
        {25.0, 1, {"44/0", "42/0 2", "41/0 250000", "43/0", "42/0 1", "29/0"}},
        {0.0, 0, {"44/0", "43/0", "42/0 2", "29/0"}},
        {0.0, 1, {"44/0", "43/0", "42/0 1", "29/0"}},
    };
    for (const Case& c : cases) {
        ResetAllSettingsToDefaults();
        g_SysConfig.WorkBench.HeaderDistance = c.headDistance;
        g_SysConfig.WorkBench.HomeDirX = c.homeDirX;
        UseLayer(0, kCutColor);
        drawing.list.RemoveAll();
        Square(100, 0);
        ASSERT_EQ(Build(), BuildStatus::Ok);
        const std::vector<std::string> dump = Dump();
        // The tail is cut to the length of the expected one, so the long and the short form share
        // a single check.
        const std::vector<std::string> tail(dump.end() - static_cast<std::ptrdiff_t>(c.tail.size()), dump.end());
        EXPECT_EQ(tail, c.tail) << c.headDistance << ' ' << int(c.homeDirX);
    }
}

TEST_F(DoubleHeadTest, WidthBeyondTheHeadsOverlapIsAnErrorOncePerBuild)
{
    UseLayer(0, kCutColor);
    auto rect = [&](float y, float width) {
        drawing.Add(kCutColor, {{10, y}, {10 + width, y}, {10 + width, y + 50}, {10, y + 50}}, true);
    };
    rect(0, 875.0f); // RangeX 900 - HeaderDistance 25: passes
    ASSERT_EQ(Build(), BuildStatus::Ok);
    EXPECT_TRUE(services.messages.empty());

    drawing.list.RemoveAll();
    // The limit of 875 has just passed, so a thousandth of a millimetre more shows that the limit
    // itself is still allowed.
    rect(0, 875.001f);
    ASSERT_EQ(Build(), BuildStatus::Error);
    EXPECT_EQ(services.messages, std::vector<std::string>{std::string(kHeadOverlapMessage.text)});
    EXPECT_TRUE(services.aborted);
    const std::vector<int> codes = program_test::Codes(program);
    // A failed build still carries the header, the start move and the whole program end. What is
    // absent is the layer's part: its cut header (9, 5, 6, 20), its outputs and its paths.
    EXPECT_EQ(codes, (std::vector<int>{1, 28, 32, 30, 31, 40, 34, 36, 42, 14, 44, 42, 41, 43, 42, 29}));

    // Two feed bands with a shape too wide each: still one message.
    services = RecordingServices();
    // The two shapes below lie 750 mm apart in y, more than the table depth of 600, so they fall
    // into separate bands and each band meets the width error.
    g_SysConfig.IFWITHFEED = 1;
    drawing.list.RemoveAll();
    rect(-100, 875.001f);
    rect(-850, 875.001f);
    ASSERT_EQ(Build(), BuildStatus::Error);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(CountCode(program, CODE_REL_MOVE), 1) << "the band move";
    EXPECT_EQ(program.back().Code, CODE_WORK_END);
}

TEST_F(DoubleHeadTest, HeadChangeMovesTheLastPositionByTheHeadDistance)
{
    g_SysConfig.WorkBench.HeaderDistance = 3.0;
    g_SysConfig.WorkBench.HomeDirX = 1; // head 1 starts
    UseLayer(0, kCutColor);
    // The centres are 105 and 705 on either side of the middle at 450, which forces one change
    // from head 1 to head 2.
    Square(100, 0);
    Square(700, 0);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    EXPECT_EQ(HeadRecords(program), Join({kSingleHead1, kSingleHead2,
                                          {"44/0", "42/0 2", "41/0 30000", "43/0", "42/0 1"}}));
    // The move to the second square follows the change to head 2 directly:
    // 600 mm less the 3 mm that head 2 stands to the right.
    const std::vector<std::string> dump = Dump();
    // The first 45/0 belongs to head 1's output and stands within the first 20 records. Searching
    // from there finds the one that starts head 2's output.
    const auto change = std::find(dump.begin() + 20, dump.end(), "45/0");
    ASSERT_NE(change, dump.end());
    EXPECT_EQ(*(change + 1), "42/0 2");
    EXPECT_EQ(*(change + 2), "15/3 5970000");
    const HeadReplay replay = ReplayHeads(program, 3.0);
    EXPECT_EQ(CutCorners(replay), (Corners{{100, 0}, {700, 0}}));
    // The corners alone would also match if one head had cut both squares, so the heads are
    // checked separately.
    EXPECT_EQ(replay.heads, (std::vector<int>{1, 2}));
}

TEST_F(DoubleHeadTest, HeadChoiceAtTheStartAndBySide)
{
    struct Case {
        const char* name;
        int rangeX;
        double x;            // left edge of the one square
        std::uint8_t homeDirX;
        std::vector<std::string> heads;
    };
    // The same centre of 450.25 goes to head 2 at a width of 900 and to head 1 at 901, so halving
    // the width must not truncate. In the last two cases 880 + 25 passes the table width of 900
    // while 860 + 25 = 885 does not, so just the former opens with an extra 42/0 2.
    const Case cases[] = {
        // head 2 home, centre exactly 450: head 1
        {"centre at the middle", 900, 445, 0, Join({kSingleHead1, kEndHome2})},
        {"centre just beyond the middle", 900, 445.25, 0, Join({kSingleHead2, kEndHome2})},
        // RangeX 901: the middle is 450.5, not 450
        {"odd table width", 901, 445.25, 0, Join({kSingleHead1, kEndHome2})},
        // head 1 home, the datum within 25 mm of the table's right end: the
        // start move is made by head 2
        {"head 1 gives way at the right end", 900, 880, 1,
         Join({{"42/0 2"}, kSingleHead2, {"44/0", "42/0 2", "41/0 250000", "43/0", "42/0 1"}})},
        {"head 1 keeps the start", 900, 860, 1,
         Join({kSingleHead2, {"44/0", "42/0 2", "41/0 250000", "43/0", "42/0 1"}})},
    };
    for (const Case& c : cases) {
        ResetAllSettingsToDefaults();
        g_SysConfig.WorkBench.HeaderDistance = 25.0;
        g_SysConfig.WorkBench.RangeX = c.rangeX;
        g_SysConfig.WorkBench.HomeDirX = c.homeDirX;
        UseLayer(0, kCutColor);
        drawing.list.RemoveAll();
        Square(c.x, 0);
        ASSERT_EQ(Build(), BuildStatus::Ok) << c.name;
        EXPECT_EQ(HeadRecords(program), c.heads) << c.name;
    }
}

TEST_F(DoubleHeadTest, ImmediateOutputAtARightAnchorKeepsHead2)
{
    g_SoftConfig.IfImmediateOut = 1;
    g_ProjectParams.LaserHeadPos = HEAD_RIGHT_MIDDLE;
    g_SysConfig.WorkBench.HomeDirX = 1;
    UseLayer(0, kCutColor);
    Square(100, 0);
    Square(700, 0);
    SquareArray(1, 1, 2, 300, 50);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    // The squares at 100 and 700 lie on opposite sides of the middle, yet both outputs name head
    // 2, so the remainder is not split by side here.
    EXPECT_EQ(HeadRecords(program),
              Join({kSingleHead2, kSingleHead2, {"44/0", "42/0 2", "41/0 250000", "43/0", "42/0 1"}}));
    EXPECT_EQ(CountCode(program, CODE_ABS_MOVE), 0);
    EXPECT_EQ(CountCode(program, CODE_REL_BOUND), 1);
}

TEST_F(DoubleHeadTest, PassesRepeatTheLayerFromOneSetOfPaths)
{
    UseLayer(0, kCutColor).Times = 2;
    // The array's halves lie 30 mm apart, more than the head distance, so it becomes a dual
    // output, while the loose square at 100 needs a single output in each pass.
    SquareArray(1, 4, 1, 500, 0);
    Square(100, 50);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    EXPECT_EQ(CountCode(program, CODE_CUT_MODE), 2);
    const std::vector<std::string> dual = {"44/0", "42/0 1", "41/0 300000", "43/0", "42/0 2"};
    // Pass 1 ends with head 1 (the loose square); pass 2 starts its dual
    // output with head 1 and works the left half.
    EXPECT_EQ(HeadRecords(program),
              Join({dual, kSingleHead1, {"44/0", "42/0 2", "41/0 300000", "43/0", "42/0 1"}, kSingleHead1,
                    kEndHome2}));
    const HeadReplay replay = ReplayHeads(program, 25.0);
    Corners expected = ArrayCorners(4, 1, 500, 0);
    expected.emplace_back(100, 50);
    Corners twice = expected;
    // The list is doubled rather than checked for presence, because a square missing from one pass
    // would otherwise go unnoticed.
    twice.insert(twice.end(), expected.begin(), expected.end());
    std::sort(twice.begin(), twice.end());
    EXPECT_EQ(CutCorners(replay), twice);
}

TEST_F(DoubleHeadTest, EmptyCancelledOrPathlessBuildsLeaveNoProgram)
{
    UseLayer(0, kCutColor);
    EXPECT_EQ(Build(), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());

    Square(0, 0);
    // With 0, IsCancelled turns true once a single progress value has been recorded, so the build
    // gets past its start and has to stop on the way.
    services.cancelAfterProgress = 0; // cancelled right after the build starts
    EXPECT_EQ(Build(), BuildStatus::Cancelled);
    EXPECT_TRUE(program.empty());

    services = RecordingServices();
    // Fresh services were needed first, since the cancel setting of the previous step would have
    // stopped this build before it could find that there are no paths.
    g_LayerTable[0].Output = 0; // header and head records, but no paths
    EXPECT_EQ(Build(), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());
    EXPECT_TRUE(services.messages.empty());

    g_ShapeList = nullptr;
    // Goes through the entry point that reads the global list, where a null list has to give
    // NoData just as an empty one does.
    EXPECT_EQ(BuildDoubleHeadProgram(program, services), BuildStatus::NoData);
}

TEST_F(DoubleHeadTest, EmptyLayerKeepsItsHeaderAndEnd)
{
    // This layer is in use but the square has the other layer's colour, so it has no paths and
    // contributes just its own header and end records.
    LayerParam& engrave = UseLayer(1, 0x00FF00, WORK_MODE_ENGRAVE);
    engrave.EngraveParam.Blow = 1;
    UseLayer(0, kCutColor);
    Square(0, 0);
    ASSERT_EQ(Build(), BuildStatus::Ok);
    EXPECT_EQ(CountCode(program, CODE_ENGRAVE_MODE), 1);
    const std::vector<std::string> dump = Dump();
    const auto mode = std::find(dump.begin(), dump.end(), "10/0");
    // The lines below read at fixed offsets from this record, so the test must stop here if it was
    // not found.
    ASSERT_NE(mode, dump.end());
    // EngraveMode, Speed, EngravePower, BlowOn, EngraveParams, LaserOff, BlowOff
    EXPECT_EQ(*(mode + 5), "36/0");
    EXPECT_EQ(*(mode + 6), "38/0");
}

TEST_F(DoubleHeadTest, HoleAtTheOtherHeadsLastPointIsDrilled)
{
    // Fake library: every object's start is its one hole. Both lines start
    // at (455, 0); the first is head 1's, the second head 2's.
    fake_tressle::Reset();
    g_SysConfig.WorkBench.HomeDirX = 1;
    LayerParam& holes = UseLayer(0, kCutColor, WORK_MODE_HOLE);
    holes.HoleParam.Blow = 0;
    // This line spans 400 to 455 with its centre at 427.5, left of the middle at 450. The next one
    // is centred at 527.5, so the two holes at the same point fall to different heads.
    drawing.Add(kCutColor, {{455, 0}, {400, 0}}, false);
    drawing.Add(kCutColor, {{455, 0}, {600, 0}}, false);
    ASSERT_EQ(BuildDoubleHeadProgramOf(drawing.list, program, services, fake_tressle::kCalls), BuildStatus::Ok);
    EXPECT_EQ(HeadRecords(program), Join({kSingleHead1, kSingleHead2,
                                          {"44/0", "42/0 2", "41/0 250000", "43/0", "42/0 1"}}));
    // Both holes have the same drawn position. If a point equal to the last one were skipped
    // across the head change, the count would be 1.
    EXPECT_EQ(CountCode(program, CODE_HOLE), 2);
    fake_tressle::Reset();
}

} // namespace

namespace {

TEST_F(DoubleHeadTest, FeedBandsKeepTheirDrawnPlaces)
{
    g_SysConfig.IFWITHFEED = 1; // RangeY 600
    UseLayer(0, kCutColor);
    Square(100, -100);
    Square(700, -850); // 1.25 table depths further on
    ASSERT_EQ(Build(), BuildStatus::Ok);
    int bandMoves = 0;
    // The comparison adds 1 for a band move and 0 for any other record, so relative moves within a
    // band are not counted.
    for (const BinProgramRecord& r : program.Records())
        bandMoves += r.Code == CODE_REL_MOVE && r.Sub == FORM_BAND_MOVE;
    EXPECT_EQ(bandMoves, 1);
    const HeadReplay replay = ReplayHeads(program, 25.0);
    const Corners corners = CutCorners(replay);
    ASSERT_EQ(corners.size(), 2u);
    // The tolerance is two units of 1/10000 mm, because replayed positions are sums of moves
    // rounded to whole units.
    EXPECT_NEAR(corners[0].first, 100, 2e-4);
    EXPECT_NEAR(corners[0].second, -100, 2e-4);
    EXPECT_NEAR(corners[1].first, 700, 2e-4);
    EXPECT_NEAR(corners[1].second, -850, 2e-4);
    // One square lies on each side of the middle, so the change of head has to survive the feed
    // between the bands.
    EXPECT_EQ(replay.heads, (std::vector<int>{1, 2}));

    // A shape deeper than the table never fits a band: an error, not a loss.
    drawing.Add(kCutColor, {{0, -1600}, {10, -1600}, {10, -900}}, true);
    // The new shape reaches from -1600 to -900, a depth of 700 against the table's 600. The two
    // squares are still in the list, so one unfit shape is enough to fail the build.
    EXPECT_EQ(Build(), BuildStatus::Error);
    EXPECT_EQ(services.messages, std::vector<std::string>{"ShapeTallerThanFeedBand"});
    // Even then the program is closed with its end record.
    EXPECT_EQ(program.back().Code, CODE_WORK_END);
}

} // namespace
