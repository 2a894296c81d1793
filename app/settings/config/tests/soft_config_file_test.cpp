/*
 * Checks how the soft configuration file is merged, completed and loaded. Expected files are
 * derived from the golden default text by single replacements, so a comparison covers the
 * untouched lines byte for byte as well as the changed ones. The last test goes through the global
 * settings instead of a local SoftConfig and resets them around its work.
 */
#include "config/config_files.h"

#include "config_goldens.h"
#include "qm_test/temp_folder.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using config_test::kDefaultSoftConfigIni;
using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

// Replaces the first match only. A missing match fails the test and returns the text unchanged,
// since replace would throw on npos.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST(SoftConfigFile, SavingOverAHandEditedFileChangesOnlyKnownValues)
{
    // With bare LF line ends the final comparison also shows that a save keeps the line ends it
    // finds.
    std::string edited = WithoutCarriageReturns(kDefaultSoftConfigIni);
    // The edits add a comment, a section name in another case, blanks around '=', a foreign key
    // with an empty line, a known key in another case, and a known key name in a foreign section.
    edited = ReplaceOnce(edited, "[SoftInfo]\n", "; written by hand\n[softINFO]\n");
    edited = ReplaceOnce(edited, "IfPreview=1\n", "IfPreview = 1\nForeignKey=keep me\n\n");
    edited = ReplaceOnce(edited, "WorkCount=1\n", "workcount=3\n");
    edited += "[Other]\nTestPower=1\n";

    TempFolder folder;
    const std::string path = folder.File("softcfg.ini");
    WriteAll(path, edited);
    SoftConfig config;
    std::int32_t headPos = 0;
    ReadSoftConfigFile(path, config, headPos);
    EXPECT_EQ(config.WorkCount, 1); // a key in another case is not the known key
    // The 40 comes from the section softINFO; TestPower=1 under [Other] must not be taken for it.
    EXPECT_EQ(config.TestPower, 40.0f);
    EXPECT_EQ(config.IfPreview, 1);

    config.TestPower = 55.0f;
    config.IfPreview = 0;
    ASSERT_TRUE(WriteSoftConfigFile(path, config, 4));
    // The expected text starts from the edited file, so the comment, the foreign key, the blanks
    // around '=' and the [Other] section must all survive the save.
    std::string expected = ReplaceOnce(edited, "TestPower=40.0000\n", "TestPower=55.0000\n");
    expected = ReplaceOnce(expected, "IfPreview = 1\n", "IfPreview = 0\n");
    expected = ReplaceOnce(expected, "LaserHeadPos=0\n", "LaserHeadPos=4\n");
    // The INI lookup itself ignores case: the value is written over that line.
    expected = ReplaceOnce(expected, "workcount=3\n", "workcount=1\n");
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(SoftConfigFile, MissingKeysAreAppendedToTheirSection)
{
    TempFolder folder;
    const std::string path = folder.File("softcfg.ini");
    WriteAll(path, "[SoftInfo]\r\nLaserHeadPos=3\r\n\r\n[Later]\r\nx=1\r\n");
    ASSERT_TRUE(WriteSoftConfigFile(path, SoftConfig{}, 3));
    // LaserHeadPos keeps its place at the top, the other keys follow in golden order, and the new
    // lines go in before the empty line that precedes [Later]. The substr drops the golden header,
    // which is already in the file.
    std::string expected = ReplaceOnce(kDefaultSoftConfigIni, "LaserHeadPos=0\r\n", "");
    expected = "[SoftInfo]\r\nLaserHeadPos=3\r\n" + expected.substr(std::string("[SoftInfo]\r\n").size()) +
               "\r\n[Later]\r\nx=1\r\n";
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(SoftConfigFile, LoadsIntoTheGlobalsAndChecksTheHeadAnchor)
{
    TempFolder folder;
    const std::string path = folder.File("softcfg.ini");
    ResetAllSettingsToDefaults();
    // One value per rule: an empty IfCloseCheck reads as 1, while the zero or negative numbers are
    // replaced by usable ones, such as 0.0001 for the step and 1016 for PltUnit.
    WriteAll(path, "[SoftInfo]\nLaserHeadPos=8\nIfCloseCheck=\nEngraveStepLen=0\nPltUnit=-4\nFeedSpeed=0\n");
    LoadSoftConfig(path);
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, HEAD_CENTER);
    EXPECT_EQ(g_SoftConfig.IfCloseCheck, 1);
    EXPECT_EQ(g_SoftConfig.EngraveStepLen, 0.0001f);
    EXPECT_EQ(g_SoftConfig.PltUnit, 1016.0f);
    EXPECT_EQ(g_SoftConfig.FeedSpeed, 0.1f);

    // The global still holds HEAD_CENTER from the first load, so this shows that an unknown anchor
    // becomes HEAD_LEFT_UP and does not keep the earlier one.
    WriteAll(path, "[SoftInfo]\nLaserHeadPos=42\n");
    LoadSoftConfig(path);
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, HEAD_LEFT_UP);

    // Without any file the exit writes the 39 keys in table order.
    ResetAllSettingsToDefaults();
    LoadSoftConfig(folder.File("absent.ini"));
    ASSERT_TRUE(SaveSoftConfig(folder.File("new.ini")));
    EXPECT_EQ(ReadAll(folder.File("new.ini")), kDefaultSoftConfigIni);
    ResetAllSettingsToDefaults();
}

} // namespace
