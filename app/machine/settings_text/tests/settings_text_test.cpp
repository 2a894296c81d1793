// The machine settings text: the golden text of the default record, the
// mappings of the table, and the way to the controller and back against the
// strict simulator on a terminal.
#include "machine/settings_fields.h"
#include "machine/settings_text.h"

#include "../../connection/tests/connection_fixture.h"
#include "qm_test/comma_locale.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

const char kDefaultText[] =
    "MachineName=laser\r\n"
    "IOLevel=0\r\n"
    "LimitLevel=0\r\n"
    "LaserMode=1\r\n"
    "MaxPower=100.00\r\n"
    "HomeWorkTimes=0\r\n"
    "UnitPulses1=0.0031875000\r\n"
    "Range1=900\r\n"
    "IfZeroPlus1=1\r\n"
    "UnitPulses2=0.0031875000\r\n"
    "Range2=600\r\n"
    "IfZeroPlus2=1\r\n"
    "IfZero1=1\r\n"
    "IfZero2=1\r\n"
    "StartSpeed1=10.0000\r\n"
    "StartSpeed2=10.0000\r\n"
    "LocateSpeed1=150.0000\r\n"
    "LocateSpeed2=150.0000\r\n"
    "WorkAcc1=700.0000\r\n"
    "WorkAcc2=700.0000\r\n"
    "Acc1=1200.0000\r\n"
    "Acc2=1200.0000\r\n"
    "ZeroSpeed1=30.0000\r\n"
    "ZeroSpeed2=30.0000\r\n"
    "ConstantSpeed=10.0000\r\n"
    "JogSpeed1=300.0000\r\n"
    "JogSpeed2=300.0000\r\n"
    "JogLowSpeed1=30.0000\r\n"
    "JogLowSpeed2=30.0000\r\n"
    "LaserDis=0.0000\r\n"
    "UnitPulses3=0.0031875000\r\n"
    "Range3=100\r\n"
    "IfZeroPlus3=1\r\n"
    "IfZero3=1\r\n"
    "StartSpeed3=10.0000\r\n"
    "LocateSpeed3=50.0000\r\n"
    "WorkAcc3=500.0000\r\n"
    "ZeroSpeed3=20.0000\r\n"
    "JogSpeed3=100.0000\r\n"
    "JogLowSpeed3=20.0000\r\n"
    "UnitPulses4=0.0031875000\r\n"
    "Range4=100\r\n"
    "IfZeroPlus4=1\r\n"
    "IfZero4=0\r\n"
    "StartSpeed4=10.0000\r\n"
    "LocateSpeed4=200.0000\r\n"
    "WorkAcc4=700.0000\r\n"
    "ZeroSpeed4=30.0000\r\n"
    "JogSpeed4=200.0000\r\n"
    "JogLowSpeed4=30.0000\r\n"
    "CutFraq=20000\r\n"
    "CornerAcc=200.0000\r\n"
    "MinCloseGasTime=0\r\n"
    "Gap1=0.0000\r\n"
    "Gap2=0.0000\r\n"
    "EngraveFraq=20000\r\n"
    "GradeFraq=20000\r\n"
    "HoleFraq=20000\r\n"
    "MultiLaserEn=0\r\n"
    "btIfWithFeed=0\r\n"
    "btFeedPause=0\r\n";

// Takes the record by reference, so the caller sees its arc rows sorted afterwards.
std::vector<std::string> Lines(SysConfig& config)
{
    std::vector<std::string> lines;
    WriteMachineSettingsText(config, lines);
    return lines;
}

// Takes a copy, so the sorting done while writing does not reach the caller's record.
std::string Text(SysConfig config) { return JoinSettingsLines(Lines(config)); }

// Splits at the first '=' of each line and expects each line to end in "\r\n". A repeated key
// would keep its last value.
std::map<std::string, std::string> Pairs(const std::string& text)
{
    std::map<std::string, std::string> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        pairs[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        at = end + 2;
    }
    return pairs;
}

TEST(MachineSettingsText, DefaultRecordGivesTheGoldenTextInAnyLocale)
{
    SysConfig config;
    const std::vector<std::string> lines = Lines(config);
    EXPECT_EQ(lines.size(), 61u);
    EXPECT_EQ(JoinSettingsLines(lines), kDefaultText);
    // The first comparison runs before the locale guard exists, so it counts even where the test
    // is then skipped. The second one shows that the decimal point does not turn into a comma.
    qm::test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(Text(SysConfig{}), kDefaultText);
}

TEST(MachineSettingsText, LinesAreAppendedBehindExistingOnes)
{
    SysConfig config;
    std::vector<std::string> lines = {"first\r\n"};
    WriteMachineSettingsText(config, lines);
    // The 61 lines of the default record plus the one already there: writing appends and does not
    // clear the vector.
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[0], "first\r\n");
    EXPECT_EQ(lines[1], "MachineName=laser\r\n");
}

TEST(MachineSettingsText, FieldsMapToTheirLines)
{
    // One change to a default record and its effect on the text. Entries of present are whole
    // lines, entries of absent are the beginnings of lines.
    struct Case {
        const char* what;
        std::function<void(SysConfig&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The blow times go from seconds to whole milliseconds, 0.25 to 250, and 1e300 stops at the
    // largest 32-bit integer. HomeDirX is written inverted, and any non-zero IfResetHome such as 5
    // is written as 1. The name case copies nine bytes, the terminating zero included; dropping
    // the line breaks and '=' leaves "laX1", so the name cannot start a line of its own.
    const Case cases[] = {
        {"home dir 0", [](SysConfig& c) { c.WorkBench.HomeDirX = 0; }, {"IfZeroPlus1=1"}, {}},
        {"home dir 1", [](SysConfig& c) { c.WorkBench.HomeDirX = 1; }, {"IfZeroPlus1=0"}, {}},
        {"reset home 5", [](SysConfig& c) { c.WorkBench.IfResetHome = 5; }, {"IfZero1=1", "IfZero2=1"}, {}},
        {"reset home 0", [](SysConfig& c) { c.WorkBench.IfResetHome = 0; }, {"IfZero1=0", "IfZero2=0"}, {}},
        {"blow 0.25", [](SysConfig& c) { c.LaserVectorCut.CloseBlowTime = 0.25; }, {"MinCloseGasTime=250"}, {}},
        {"blow 1.001", [](SysConfig& c) { c.LaserVectorCut.CloseBlowTime = 1.001; }, {"MinCloseGasTime=1001"}, {}},
        {"blow huge", [](SysConfig& c) { c.LaserVectorCut.CloseBlowTime = 1e300; },
         {"MinCloseGasTime=2147483647"}, {}},
        {"no arc rows", [](SysConfig& c) { c.LaserVectorCut.CLSCount = 0; }, {}, {"ArcDecR1=", "ArcDecSpeed1="}},
        {"max power", [](SysConfig& c) { c.LaserMaxPower = 100.0f; }, {"MaxPower=100.00"}, {}},
        {"start speed", [](SysConfig& c) { c.WorkBench.StartSpeed = 12.5; },
         {"StartSpeed1=12.5000", "StartSpeed2=12.5000"}, {}},
        {"name with line breaks", [](SysConfig& c) { std::memcpy(c.MachineName, "la\r\nX=1\n", 9); },
         {"MachineName=laX1"}, {"X=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SysConfig config;
        c.change(config);
        // The leading line break lets the search for "\n" plus a line match the first line too,
        // and keeps a match from starting in the middle of a line.
        const std::string text = "\n" + Text(config);
        for (const std::string& line : c.present)
            EXPECT_NE(text.find("\n" + line + "\r\n"), std::string::npos) << line;
        for (const std::string& line : c.absent)
            EXPECT_EQ(text.find("\n" + line), std::string::npos) << line;
    }
}

TEST(MachineSettingsText, ArcRowsAreSortedInPlaceAndCutToTen)
{
    SysConfig config;
    auto& cut = config.LaserVectorCut;
    cut.CLSCount = 3;
    cut.CircleSpeedRows[0] = {0, 5, 50};
    cut.CircleSpeedRows[1] = {0, 1, 10};
    cut.CircleSpeedRows[2] = {0, 3, 30};
    // Text works on a copy, so the rows in cut are still unsorted here; the direct call below is
    // what sorts them in place.
    const std::string text = Text(config);
    EXPECT_NE(text.find("HoleFraq=20000\r\nArcDecR1=1.0000\r\nArcDecSpeed1=10.0000\r\nArcDecR2=3.0000\r\n"
                        "ArcDecSpeed2=30.0000\r\nArcDecR3=5.0000\r\nArcDecSpeed3=50.0000\r\nMultiLaserEn=0\r\n"),
              std::string::npos);
    std::vector<std::string> lines;
    WriteMachineSettingsText(config, lines);
    EXPECT_EQ(cut.CircleSpeedRows[0].EndR, 1);
    EXPECT_EQ(cut.CircleSpeedRows[1].EndR, 3);
    EXPECT_EQ(cut.CircleSpeedRows[2].EndR, 5);
    EXPECT_EQ(ArcRowsNotSent(config), 0);

    cut.CLSCount = 12;
    // Row i gets EndR 12 - i and speed 100 + i, the exact reverse of the sorted order. After
    // sorting, line pair n has EndR n and speed 112 - n: 111 for the first and 102 for the tenth.
    for (int i = 0; i < 12; ++i)
        cut.CircleSpeedRows[i] = {0, 12.0 - i, 100.0 + i};
    const std::string twelve = Text(config);
    EXPECT_NE(twelve.find("ArcDecR10=10.0000\r\nArcDecSpeed10=102.0000\r\n"), std::string::npos);
    EXPECT_EQ(twelve.find("ArcDecR11"), std::string::npos);
    EXPECT_NE(twelve.find("ArcDecR1=1.0000\r\nArcDecSpeed1=111.0000\r\n"), std::string::npos);
    // 61 lines without arc rows plus two for each of the ten rows sent.
    EXPECT_EQ(Lines(config).size(), 81u);
    // The count is taken from the record and not from the text: 12 used rows less the 10 sent.
    EXPECT_EQ(ArcRowsNotSent(config), 2);
}

TEST(MachineSettingsText, FileTextEndsEveryLineInCrCrLf)
{
    SysConfig config;
    const std::string file = SettingsFileText(Lines(config));
    EXPECT_EQ(file.rfind("MachineName=laser\r\r\nIOLevel=0\r\r\n", 0), 0u);
    std::string expected = kDefaultText;
    // After the insert, the old "\r\n" starts at at + 1 and would be found again; at + 3 steps
    // over all three characters, so each line end is widened once.
    for (std::size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at + 3))
        expected.insert(at, 1, '\r');
    EXPECT_EQ(file, expected);
}

TEST(MachineSettingsText, ReadWithoutLinkIsNotConnected)
{
    SysConfig working;
    // A value unlike the default shows that the refused read leaves the record alone.
    working.WorkBench.RangeX = 1234;
    EXPECT_EQ(ReadMachineSettings(working, nullptr), ERR_NOT_CONNECTED);
    EXPECT_EQ(working.WorkBench.RangeX, 1234);
}

// A record where every field differs from the default (and from its
// neighbours), with three arc rows.
SysConfig Seeded()
{
    SysConfig c;
    SetMachineName(c, "cutter-7");
    c.IOLevel = 1;
    c.LimitLevel = 1;
    c.LaserMode = 2;
    c.LaserMaxPower = 87.5f;
    c.HomeWorkTimes = 3;
    auto& w = c.WorkBench;
    // Ten significant decimals, as many as the pulse units are written with, so the value survives
    // the way through the text.
    w.PulseUnitX = 0.0012345678;
    w.RangeX = 1300;
    w.HomeDirX = 1;
    w.PulseUnitY = 0.0023456789;
    w.RangeY = 900;
    w.HomeDirY = 1;
    w.IfResetHome = 0;
    w.StartSpeed = 11;
    w.SpaceSpeed = 222;
    w.WorkAcc = 333;
    w.SpaceAcc = 444;
    w.HomeSpeed = 55;
    w.ConstantSpeed = 66;
    w.MoveFasterSpeed = 77;
    w.MoveSlowerSpeed = 8.5;
    w.HeaderDistance = 99.25;
    w.MultiLaserEn = 1;
    auto& a = c.AdvanceAxis;
    a.PulseUnitZ = 0.005;
    a.RangeZ = 150;
    a.HomeDirZ = 1;
    a.IfResetHomeZ = 0;
    a.StartSpeedZ = 1.5;
    a.SpaceSpeedZ = 2.5;
    a.AccZ = 3.5;
    a.HomeSpeedZ = 4.5;
    a.MoveFasterSpeedZ = 5.5;
    a.MoveSlowerSpeedZ = 6.5;
    a.PulseUnitU = 0.006;
    a.RangeU = 250;
    a.HomeDirU = 1;
    a.IfResetHomeU = 1;
    a.StartSpeedU = 7.5;
    a.SpaceSpeedU = 8.25;
    a.AccU = 9.5;
    a.HomeSpeedU = 10.5;
    a.MoveFasterSpeedU = 11.5;
    a.MoveSlowerSpeedU = 12.5;
    auto& cut = c.LaserVectorCut;
    cut.LaserFreq = 5000;
    cut.CornerAcc = 123;
    // Travels as 250 and must come back as 0.25, which checks the conversion in both directions.
    cut.CloseBlowTime = 0.25;
    cut.GapX = 0.1;
    cut.GapY = 0.2;
    cut.CLSCount = 3;
    // Already ascending, with each StartR equal to the EndR before it, so the writer's sort leaves
    // the rows alone and the reader's derived StartR values match.
    cut.CircleSpeedRows[0] = {0, 1, 10};
    cut.CircleSpeedRows[1] = {1, 3, 30};
    cut.CircleSpeedRows[2] = {3, 5, 50};
    c.LaserEngrave.LaserFreq = 6000;
    c.LaserGradeEngrave.LaserFreq = 7000;
    c.LaserHole.LaserFreq = 8000;
    c.IFWITHFEED = 1;
    c.IFFEEDPAUSE = 1;
    return c;
}

// Links the settings calls to a simulated controller. A test connects first, then seeds the
// simulator's store if it wants to read from it.
class SettingsLinkTest : public mtest::ConnectionTest {
protected:
    mtest::SimDevice& Connect(int axes)
    {
        mtest::SimDevice& d = AddSim(3);
        // The axis count is set before the connection is made; it decides whether a read asks for
        // the U fields.
        d.controller.set_axis_count(static_cast<std::uint8_t>(axes));
        EXPECT_EQ(connection.AutoConnectController().code, 0);
        return d;
    }
    // The simulator's settings as the table writes config; arc rows past
    // the last one answer the end of the list.
    static void Seed(mtest::SimDevice& d, SysConfig config)
    {
        // Goes through the writer, so the store holds the same formatted values that a download
        // would give it.
        for (const auto& [key, value] : Pairs(Text(config)))
            d.store.set_setting(key, value);
        // Three used rows leave rows 4 to 10 to be filled, each with the speed that ends the list.
        // The reader stops at the first of them.
        for (int n = config.LaserVectorCut.CLSCount + 1; n <= kSentArcRows; ++n)
            d.store.set_setting("ArcDecSpeed" + std::to_string(n), "90000.0000");
    }
};

TEST_F(SettingsLinkTest, DownloadedTextBecomesTheControllersSettings)
{
    mtest::SimDevice& d = Connect(4);
    const std::string text = Text(Seeded());
    ASSERT_EQ(QMXDownMemSetting(connection.Handle(), text.data(), static_cast<std::uint32_t>(text.size())), 0);
    // Both sides are maps, so this compares keys and values without regard to line order, and an
    // extra or missing setting fails it.
    EXPECT_EQ(d.store.settings(), Pairs(text));
}

TEST_F(SettingsLinkTest, ReadBackFillsEveryFieldWhateverTheLineEnd)
{
    mtest::SimDevice& d = Connect(4);
    const SysConfig seed = Seeded();
    Seed(d, seed);
    // Set in the global record because the read takes the card type from there and not from the
    // controller.
    g_SysConfig.CardType = 243;
    for (const auto ending : {sim::ValueEnding::CrLf, sim::ValueEnding::Lf}) {
        SCOPED_TRACE(static_cast<int>(ending));
        d.store.set_value_ending(ending, false);
        // A fresh record in each round, so the second line ending cannot pass on values left by
        // the first.
        SysConfig working;
        ASSERT_EQ(ReadMachineSettings(working, connection.Handle()), 0);
        // Comparing the texts covers the fields the table writes. The card type, the row count and
        // StartR do not appear in the text, so they are checked on their own below.
        EXPECT_EQ(Text(working), Text(seed));
        EXPECT_EQ(working.CardType, 243);
        EXPECT_EQ(working.LaserVectorCut.CLSCount, 3);
        // The third row starts where the second ends, at EndR 3.
        EXPECT_EQ(working.LaserVectorCut.CircleSpeedRows[2].StartR, 3);
        EXPECT_DOUBLE_EQ(working.LaserVectorCut.CloseBlowTime, 0.25);
    }
    // The global record outlives the test, so the changed card type is put back for those that
    // follow.
    g_SysConfig = SysConfig{};
}

TEST_F(SettingsLinkTest, SentinelEndsTheArcRowsAndThreeAxesKeepTheUFields)
{
    mtest::SimDevice& d = Connect(3);
    SysConfig seed = Seeded();
    seed.LaserVectorCut.CLSCount = 5;
    seed.LaserVectorCut.CircleSpeedRows[3] = {5, 7, 70};
    seed.LaserVectorCut.CircleSpeedRows[4] = {7, 9, 90};
    Seed(d, seed);
    // Overwrites the speed of the fourth of five seeded rows. The fifth still has real values, so
    // a count of 3 shows that reading stops at the marker and does not skip over it.
    d.store.set_setting("ArcDecSpeed4", "90000.0");
    // The writer would give 1 for any non-zero value; storing 5 directly shows that the reader
    // keeps the number it receives.
    d.store.set_setting("IfZero1", "5");
    SysConfig working;
    ASSERT_EQ(ReadMachineSettings(working, connection.Handle()), 0);
    EXPECT_EQ(working.LaserVectorCut.CLSCount, 3);
    EXPECT_EQ(working.WorkBench.IfResetHome, 5);
    // Seeded gives the U axis other values, so finding the defaults here means that they were not
    // taken over. The Z range below shows that the third axis is still read.
    EXPECT_EQ(working.AdvanceAxis.RangeU, SysConfig{}.AdvanceAxis.RangeU);
    EXPECT_EQ(working.AdvanceAxis.PulseUnitU, SysConfig{}.AdvanceAxis.PulseUnitU);
    EXPECT_EQ(working.AdvanceAxis.RangeZ, 150);
    // With three axes the U keys are not even queried, rather than queried and then dropped.
    EXPECT_EQ(d.CountText("Range4=?"), 0u);
}

TEST_F(SettingsLinkTest, FailedQueryLeavesTheWorkingCopyUntouched)
{
    mtest::SimDevice& d = Connect(4);
    Seed(d, Seeded());
    // Makes a query fail with status 7 partway through the table, when the scratch copy has
    // already taken in earlier answers. The status reaches the caller as 100007.
    d.controller.script(1022, {sim::Fault::Kind::Status, 7}, 20);
    SysConfig working;
    working.WorkBench.RangeX = 4321;
    unsigned char before[sizeof(SysConfig)];
    // A byte image covers each member without naming it, so a partly copied result would show
    // wherever it landed.
    std::memcpy(before, &working, sizeof working);
    EXPECT_EQ(ReadMachineSettings(working, connection.Handle()), 100007);
    EXPECT_EQ(std::memcmp(before, &working, sizeof working), 0);
    // Counts the queries sent: the read stops at the failed one and asks for none of the remaining
    // fields.
    EXPECT_EQ(d.CountText("=?"), 20u + 1u); // and the connect's name query
}

} // namespace
