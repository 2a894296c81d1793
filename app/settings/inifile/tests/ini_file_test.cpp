/*
 * Checks the INI class on small files in a temporary folder: reading with defaults, listing keys,
 * delayed writing and working without a file. The tests look both at what the object returns and
 * at the bytes on disk, because the two differ until a flush.
 */
#include "inifile/ini_file.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

TEST(CIniFile, ReadsValuesOfAnyLengthAndDefaults)
{
    TempFolder folder;
    const std::string path = folder.File("a.ini");
    // Lengths of 600 and 100000 would be cut short if values passed through a small fixed buffer.
    const std::string longValue(600, 'x');
    const std::string hugeValue(100000, 'y');
    WriteAll(path, "[S]\r\nlong=" + longValue + "\r\nhuge=" + hugeValue + "\r\n");
    CIniFile ini;
    ini.SetPathName(path.c_str());
    EXPECT_EQ(ini.GetString("S", "long", "NULL"), longValue);
    EXPECT_EQ(ini.GetString("S", "huge", "NULL"), hugeValue);
    EXPECT_EQ(ini.GetString("S", "missing", "NULL"), "NULL");
    EXPECT_EQ(ini.GetString("S", "missing", nullptr), "");
    EXPECT_EQ(ini.GetString(nullptr, "long", "d"), "d");
    EXPECT_EQ(ini.GetString("S", nullptr, nullptr), "");
}

TEST(CIniFile, KeyNamesSkipLinesWithoutAKey)
{
    TempFolder folder;
    const std::string path = folder.File("a.ini");
    // Only A and C have a name before '='. The others lack a name, lack the '=' or have nothing
    // but blanks before it, and D belongs to another section.
    WriteAll(path, "[S]\n  A  = 1\n=x\nB\n   = y\n\tC=3\n[T]\nD=4\n");
    CIniFile ini;
    ini.SetPathName(path.c_str());
    // The old entry must disappear, since the list is replaced and not extended.
    std::vector<std::string> names{"stale"};
    // The section is written [S] in the file, so this also shows that section names ignore case.
    ini.GetKeyNames("s", &names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
    ini.GetKeyLines("None", &names);
    EXPECT_TRUE(names.empty());
    // A null list must simply be accepted; there is no result to check.
    ini.GetKeyNames("S", nullptr);
}

TEST(CIniFile, WritesReachTheFileOnceOnFlushOrDestruction)
{
    TempFolder folder;
    const std::string path = folder.File("a.ini");
    {
        CIniFile ini;
        ini.SetPathName(path.c_str());
        EXPECT_EQ(ini.WriteString("S", "k", "v"), 1);
        EXPECT_EQ(ini.WriteString("S", "empty", nullptr), 1);
        EXPECT_EQ(ini.WriteString(nullptr, "k", "v"), 0);
        EXPECT_EQ(ini.WriteString("S", nullptr, "v"), 0);
        // Nothing is on disk yet, although the next read already sees the new value.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ini.GetString("S", "k", "NULL"), "v");
    }
    // The inner object has gone out of scope without a Flush call, so its destructor wrote the
    // file.
    EXPECT_EQ(ReadAll(path), "[S]\r\nk=v\r\nempty=\r\n");

    CIniFile ini;
    ini.SetPathName(path.c_str());
    EXPECT_EQ(ini.WriteString("S", "k", "w"), 1);
    EXPECT_TRUE(ini.Flush());
    // The new value takes the place of the old one, and the line after it stays.
    EXPECT_EQ(ReadAll(path), "[S]\r\nk=w\r\nempty=\r\n");
}

TEST(CIniFile, NullPathMeansNoFile)
{
    TempFolder folder;
    const std::string path = folder.File("a.ini");
    WriteAll(path, "[S]\r\nk=v\r\n");
    // A file created by mistake under a relative name would land in this folder and be counted
    // below.
    std::filesystem::current_path(folder.Path());
    CIniFile ini;
    ini.SetPathName(path.c_str());
    EXPECT_EQ(ini.GetString("S", "k", ""), "v");
    ini.SetPathName(nullptr);
    EXPECT_EQ(ini.GetString("S", "k", "d"), "d");
    EXPECT_EQ(ini.WriteString("S", "k", "w"), 0);
    // The refused write left nothing pending, so the flush has nothing to do and succeeds.
    EXPECT_TRUE(ini.Flush());
    // The count of one is a.ini itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(ReadAll(path), "[S]\r\nk=v\r\n");
    // The working directory belongs to the whole process, so later tests must not inherit the
    // temporary folder.
    std::filesystem::current_path("/");
}

} // namespace
