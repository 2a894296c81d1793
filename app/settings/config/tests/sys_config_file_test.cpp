/*
 * Checks the system configuration file: its default text, the reading of single values, the
 * numbered row keys and saves that fail. Two helpers carry most tests: one turns a configuration
 * into file text, the other turns file text into a configuration that began with the defaults.
 * Whole configurations are compared through their written text, so such a comparison sees only
 * what the file stores. Tests that save twice or need an old file work on a path of their own.
 */
#include "config/config_files.h"

#include "config_goldens.h"
#include "qm_test/temp_folder.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using config_test::kDefaultSoftConfigIni;
using config_test::kDefaultSysConfigIni;
using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

// Writes into a new folder, so no lines of an earlier file are merged into the text.
std::string Written(const SysConfig& config)
{
    TempFolder folder;
    EXPECT_TRUE(WriteSysConfigFile(folder.File("syscfg.ini"), config));
    return ReadAll(folder.File("syscfg.ini"));
}

// Keys absent from the text keep the defaults, which lets a test give only the lines it is about.
SysConfig ReadFrom(const std::string& text)
{
    TempFolder folder;
    WriteAll(folder.File("syscfg.ini"), text);
    SysConfig config;
    ReadSysConfigFile(folder.File("syscfg.ini"), config);
    return config;
}

TEST(SysConfigFile, DefaultsGiveTheGoldenFiles)
{
    EXPECT_EQ(Written(SysConfig{}), kDefaultSysConfigIni);

    TempFolder folder;
    ASSERT_TRUE(WriteSoftConfigFile(folder.File("softcfg.ini"), SoftConfig{}, 0));
    EXPECT_EQ(ReadAll(folder.File("softcfg.ini")), kDefaultSoftConfigIni);
}

TEST(SysConfigFile, MissingFileOrKeysKeepTheValues)
{
    TempFolder folder;
    SysConfig config;
    // A value other than the default shows that a missing file leaves the caller's values and does
    // not reset them.
    config.CardType = 323;
    ReadSysConfigFile(folder.File("none.ini"), config);
    EXPECT_EQ(config.CardType, 323);
    SysConfig expected;
    expected.CardType = 323;
    // Comparing the written text covers the other stored fields too, not just CardType.
    EXPECT_EQ(Written(config), Written(expected));

    const SysConfig partial = ReadFrom("[MotionCard]\r\nIOLevel=1\r\n");
    SysConfig onlyIoLevel;
    onlyIoLevel.IOLevel = 1;
    EXPECT_EQ(Written(partial), Written(onlyIoLevel));
}

TEST(SysConfigFile, RoundTripsEverySection)
{
    SysConfig config;
    config.Language = LANGUAGE_ENGLISH;
    SetMachineName(config, "cutter-7");
    // Above 127, so a byte handled as signed would not come back as 200.
    config.IOLevel = 200;
    config.LaserMaxPower = 87.5f;
    config.IFWITHFEED = 1;
    // Needs ten decimals; the usual four would store it as 0.0012.
    config.WorkBench.PulseUnitX = 0.0012345678;
    config.WorkBench.RangeY = 1300;
    config.WorkBench.IfResetHome = 0;
    config.WorkBench.HeaderDistance = 450.25;
    config.AdvanceAxis.IfResetHomeU = 1;
    config.AdvanceAxis.AccU = 812.5;
    config.LaserVectorCut.CurveDisperse = 0.05;
    config.LaserVectorCut.IfGapOptimize = 1;
    // Sets the highest count the reader accepts, so the last row, index 14, is in force and makes
    // the trip too.
    config.LaserVectorCut.CLSCount = 15;
    // Gives the rows different values; row 14 becomes 7.0, 7.5 and 24.0.
    for (std::size_t i = 0; i < kCircleSpeedRowCount; ++i)
        config.LaserVectorCut.CircleSpeedRows[i] = {0.5 * static_cast<double>(i), 0.5 * static_cast<double>(i + 1),
                                                    10.0 + static_cast<double>(i)};
    // Row 9 is stored only while the count is at least 10.
    config.LaserGradeEngrave.EPICount = 10;
    config.LaserGradeEngrave.EngraveDir = 1;
    config.LaserGradeEngrave.SpeedRows[9].YOffset = -0.125;
    config.LaserHole.LaserFreq = 5000;
    config.AddInOutLead.CloseType = 1;
    config.AddInOutLead.InAngle = 45.5;

    const std::string text = Written(config);
    const SysConfig back = ReadFrom(text);
    // A key left out of the key tables would be missing from both texts and go unnoticed here, so
    // single fields are checked below as well.
    EXPECT_EQ(Written(back), text);
    EXPECT_EQ(back.Language, LANGUAGE_ENGLISH);
    EXPECT_STREQ(back.MachineName, "cutter-7");
    EXPECT_EQ(back.WorkBench.PulseUnitX, 0.0012345678);
    EXPECT_EQ(back.LaserVectorCut.CLSCount, 15);
    EXPECT_EQ(back.LaserVectorCut.CircleSpeedRows[14].Speed, 24.0);
    EXPECT_EQ(back.LaserGradeEngrave.SpeedRows[9].YOffset, -0.125);
    EXPECT_EQ(back.AddInOutLead.CloseType, 1);
    // The line breaks on both sides make this match a whole line and not the tail of a longer key
    // name.
    EXPECT_NE(text.find("\r\nCloseType=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSpeed14=24.0000\r\n"), std::string::npos);
}

TEST(SysConfigFile, ReadsValuesAsTheKeyTablesSay)
{
    // Holds one file line per case with the value it must give. IOLevel keeps the low 8 bits, so
    // 256 gives 0 and -1 gives 255. Language is stored less one, so 2 reads as 3, while 7 is out
    // of range and gives 1. PulseUnitX=0,0032 stops at the comma, reads as 0 and is raised to
    // 1e-8.
    const struct {
        const char* section;
        const char* line;
        // A double holds any 32-bit integer exactly, so one field type serves whole numbers, flags
        // and reals, including 2147483647.
        std::function<double(const SysConfig&)> field;
        double expected;
    } cases[] = {
        {"WorkBench", "IfResetHome=2", [](auto& c) { return c.WorkBench.IfResetHome; }, 1},
        {"WorkBench", "IfResetHome=abc", [](auto& c) { return c.WorkBench.IfResetHome; }, 0},
        {"AdvanceAxis", "IfResetHomeU=abc", [](auto& c) { return c.AdvanceAxis.IfResetHomeU; }, 1},
        {"LaserVectorCut", "IfGapOptimize=", [](auto& c) { return c.LaserVectorCut.IfGapOptimize; }, 1},
        {"LaserVectorCut", "IfOptimizePath=0", [](auto& c) { return c.LaserVectorCut.IfOptimizePath; }, 0},
        {"BaseInfo", "Language=1[0=x 1=English]", [](auto& c) { return c.Language; }, 2},
        {"BaseInfo", "Language=2", [](auto& c) { return c.Language; }, 3},
        {"BaseInfo", "Language=7", [](auto& c) { return c.Language; }, 1},
        {"MotionCard", "IOLevel=256", [](auto& c) { return c.IOLevel; }, 0},
        {"MotionCard", "IOLevel=-1", [](auto& c) { return c.IOLevel; }, 255},
        {"MotionCard", "CardType=99999999999", [](auto& c) { return c.CardType; }, 2147483647},
        {"MotionCard", "LaserMaxPower=55.5W", [](auto& c) { return c.LaserMaxPower; }, 55.5},
        {"WorkBench", "PulseUnitX=0,0032", [](auto& c) { return c.WorkBench.PulseUnitX; }, 1e-8},
        {"LaserVectorCut", "Curve Disperse=0", [](auto& c) { return c.LaserVectorCut.CurveDisperse; }, 0.0001},
        {"LaserVectorCut", "LineHeight=nan", [](auto& c) { return c.LaserVectorCut.LineHeight; }, 0.1},
        {"LaserVectorCut", "CornerAcc=1e999", [](auto& c) { return c.LaserVectorCut.CornerAcc; }, 200},
        {"LaserVectorCut", "CLSCount=20", [](auto& c) { return c.LaserVectorCut.CLSCount; }, 15},
        {"LaserVectorCut", "CLSCount=-3", [](auto& c) { return c.LaserVectorCut.CLSCount; }, 0},
        {"LaserEngrave", "EPICount=11", [](auto& c) { return c.LaserEngrave.EPICount; }, 10},
        // Key names count their case; section names do not.
        {"LaserEngrave", "laserfreq=3000", [](auto& c) { return c.LaserEngrave.LaserFreq; }, 20000},
        {"LaserEngrave", "LaserFreq=3000", [](auto& c) { return c.LaserEngrave.LaserFreq; }, 3000},
        {"MotionCard", "ifwithfeed=1", [](auto& c) { return c.IFWITHFEED; }, 0},
        {"MotionCard", "IFWITHFEED=1", [](auto& c) { return c.IFWITHFEED; }, 1},
        {"LaserGradeEngrave", "LaserFreq=4000", [](auto& c) { return c.LaserEngrave.LaserFreq; }, 20000},
        {"motioncard", "cardtype=242", [](auto& c) { return c.CardType; }, 240},
        {"motioncard", "CardType=242", [](auto& c) { return c.CardType; }, 242},
        {"AddInOutLead", "CloseType=1", [](auto& c) { return c.AddInOutLead.CloseType; }, 1},
    };
    for (const auto& c : cases) {
        // The line stands alone in its section, so a key that is not recognised shows as the
        // unchanged default.
        const SysConfig config = ReadFrom(std::string("[") + c.section + "]\r\n" + c.line + "\r\n");
        EXPECT_EQ(c.field(config), c.expected) << c.section << ": " << c.line;
    }
    // Twenty letters go in and the first eleven remain.
    EXPECT_STREQ(ReadFrom("[MotionCard]\r\nMachineName=abcdefghijklmnopqrst\r\n").MachineName, "abcdefghijk");
}

// The count in force is the one read so far, so the order of lines matters: a row key counts only
// after its count line, only with an index below that count and only when spelled exactly.
TEST(SysConfigFile, RowKeysCountOnlyBelowTheCountInForce)
{
    const SysConfig config = ReadFrom(
        "[LaserVectorCut]\r\n"
        "StartR0=9\r\n"     // before the count: ignored
        "CLSCount=2\r\n"
        "EndR1=7\r\n"
        "Speed2=99\r\n"     // index not below the count
        "speed0=33\r\n"     // no key of its own; the INI lookup of Speed0 finds it first
        "Speed0=44\r\n"
        "EndR01=5\r\n"
        "[LaserEngrave]\r\n"
        "EPICount=1\r\n"
        "XAcc0=123\r\n"
        "XAcc1=456\r\n");
    const CutConfig& cut = config.LaserVectorCut;
    EXPECT_EQ(cut.CLSCount, 2);
    EXPECT_EQ(cut.CircleSpeedRows[0].StartR, 0.0);
    // The exact key Speed0 makes the row readable, but the value comes from the first line that
    // matches without regard to case, which is speed0=33.
    EXPECT_EQ(cut.CircleSpeedRows[0].Speed, 33.0);
    EXPECT_EQ(cut.CircleSpeedRows[1].EndR, 7.0);
    // Speed2 needs a count of at least 3, so row 2 keeps its default of 10.
    EXPECT_EQ(cut.CircleSpeedRows[2].Speed, 10.0);
    // Row 1 is in force, but EndR1 was its only line, so its other fields keep their defaults.
    EXPECT_EQ(cut.CircleSpeedRows[1].StartR, 0.0);
    EXPECT_EQ(config.LaserEngrave.SpeedRows[0].XAcc, 123.0);
    // With EPICount=1 only index 0 is read, so XAcc1=456 has no effect.
    EXPECT_EQ(config.LaserEngrave.SpeedRows[1].XAcc, 6000.0);

    // Fifteen rows survive a restart.
    const SysConfig fifteen = ReadFrom("[LaserVectorCut]\r\nCLSCount=20\r\nSpeed14=77\r\n");
    EXPECT_EQ(fifteen.LaserVectorCut.CLSCount, 15);
    EXPECT_EQ(fifteen.LaserVectorCut.CircleSpeedRows[14].Speed, 77.0);
}

TEST(SysConfigFile, SavingFewerRowsLeavesOlderRowKeysUnread)
{
    TempFolder folder;
    const std::string path = folder.File("syscfg.ini");
    SysConfig config;
    config.LaserVectorCut.CLSCount = 3;
    config.LaserVectorCut.CircleSpeedRows[2].Speed = 66.0;
    ASSERT_TRUE(WriteSysConfigFile(path, config));
    config.LaserVectorCut.CLSCount = 1;
    // The second save goes over the same file. It updates the count and row 0 and leaves the lines
    // of rows 1 and 2 where they are.
    ASSERT_TRUE(WriteSysConfigFile(path, config));
    const std::string text = ReadAll(path);
    // StartR1 straight after row 0 shows that the older row lines are still in the file.
    EXPECT_NE(text.find("CLSCount=1\r\nStartR0=0.0000\r\nEndR0=0.5000\r\nSpeed0=10.0000\r\nStartR1="),
              std::string::npos);
    EXPECT_NE(text.find("Speed2=66.0000"), std::string::npos);

    SysConfig back;
    ReadSysConfigFile(path, back);
    EXPECT_EQ(back.LaserVectorCut.CLSCount, 1);
    // The file still says 66, but row 2 is not below the count of 1, so the default stays.
    EXPECT_EQ(back.LaserVectorCut.CircleSpeedRows[2].Speed, 10.0);
}

TEST(SysConfigFile, FailedSaveReportsAndKeepsTheOldFile)
{
    TempFolder folder;
    EXPECT_FALSE(WriteSysConfigFile(folder.File("missing/syscfg.ini"), SysConfig{}));

    const std::string path = folder.File("syscfg.ini");
    WriteAll(path, "[BaseInfo]\r\nLanguage=1\r\n");
    // The file size limit applies to a whole process, so the save that has to fail runs in a child
    // and the limit ends with it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Files may grow to 512 bytes at most, so a longer write is stopped partway.
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteSysConfigFile(path, SysConfig{}) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to judge, so a normal exit is required first.
    ASSERT_TRUE(WIFEXITED(status));
    // The child turns the result round: it exits with 0 when the save returned false, as it
    // should, and with 1 when it claimed success.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save was reported as success";
    // The old text must still be complete, with no partly written new file in its place.
    EXPECT_EQ(ReadAll(path), "[BaseInfo]\r\nLanguage=1\r\n");
}

} // namespace
