/*
 * Runs the registry against real files in temporary folders, and the configuration folder lookup
 * against altered environment variables. Most registry tests store values through one object and
 * then check either its answers or the exact bytes of registry.ini. The failure cases compare the
 * disk before and after, because a refused write must leave no trace there.
 */
#include "platform/config_home.h"
#include "platform/registry.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace {

using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

// Ends in a separator on purpose: the section header expected in the file has none, which proves
// the trimming.
constexpr const char* kKpx = "software\\Brantor\\kpx\\";

TEST(Registry, BothRootsShareOneFileAndReadBack)
{
    TempFolder dir;
    {
        // The inner scope destroys this object before the file is opened again, so the later
        // answers can only come from disk.
        qm::Registry reg(dir.Path().string());
        EXPECT_TRUE(reg.SetString(qm::kMachineRoot, kKpx, "apppath", "/opt/q/Quillmark"));
        EXPECT_TRUE(reg.SetDword(qm::kMachineRoot, kKpx, "language", 2));
        EXPECT_TRUE(reg.SetString(qm::kUserRoot, "Software\\Setup", "Language", "3"));
    }
    // Sections appear in the order they were first written, each root's under its full name, and a
    // new file uses "\r\n".
    EXPECT_EQ(ReadAll(dir.File("registry.ini")),
              "[HKEY_LOCAL_MACHINE\\software\\Brantor\\kpx]\r\napppath=/opt/q/Quillmark\r\nlanguage=2\r\n"
              "[HKEY_CURRENT_USER\\Software\\Setup]\r\nLanguage=3\r\n");
    qm::Registry again(dir.Path().string());
    // Key and value name differ in case from what was stored and must still match.
    EXPECT_EQ(again.GetString(qm::kMachineRoot, "SOFTWARE\\brantor\\KPX", "AppPath"), "/opt/q/Quillmark");
    EXPECT_EQ(again.GetDword(qm::kMachineRoot, kKpx, "language"), 2u);
    // The same key path under the other root is a different section.
    EXPECT_FALSE(again.GetString(qm::kUserRoot, kKpx, "apppath"));
}

TEST(Registry, SubkeysAndValuesAreListed)
{
    TempFolder dir;
    qm::Registry reg(dir.Path().string());
    ASSERT_TRUE(reg.SetString(qm::kUserRoot, "Apps\\Quillmark\\Recent File List", "File1", "/a.xj"));
    ASSERT_TRUE(reg.SetString(qm::kUserRoot, "Apps\\Quillmark\\Recent File List", "File2", "/b.xj"));
    ASSERT_TRUE(reg.SetString(qm::kUserRoot, "Apps\\Quillmark\\Settings", "x", "1"));
    ASSERT_TRUE(reg.SetString(qm::kUserRoot, "Apps\\Other", "y", "1"));
    ASSERT_TRUE(reg.SetString(qm::kMachineRoot, "Apps\\Elsewhere", "z", "1"));
    // Two sections lie below Quillmark, yet it is listed once, and "Elsewhere" is absent because
    // it belongs to the other root. The order is that of the file; the sorted listing further down
    // reverses it.
    EXPECT_EQ(reg.SubkeyNames(qm::kUserRoot, "Apps"), (std::vector<std::string>{"Quillmark", "Other"}));
    EXPECT_EQ(reg.SubkeyNames(qm::kUserRoot, "apps\\quillmark"),
              (std::vector<std::string>{"Recent File List", "Settings"}));
    EXPECT_EQ(reg.ValueNames(qm::kUserRoot, "Apps\\Quillmark\\Recent File List"),
              (std::vector<std::string>{"File1", "File2"}));
    EXPECT_EQ(reg.SortedSubkeyNames(qm::kUserRoot, "Apps"), (std::vector<std::string>{"Other", "Quillmark"}));
    // "Apps" was never given a value, so it counts as a key only through its subkeys, whereas
    // "Apps\other" matches a section directly.
    EXPECT_TRUE(reg.HasKey(qm::kUserRoot, "APPS"));
    EXPECT_TRUE(reg.HasKey(qm::kUserRoot, "Apps\\other"));
    EXPECT_FALSE(reg.HasKey(qm::kUserRoot, "Apps\\Elsewhere"));
}

TEST(Registry, SortedWalkIgnoresCase)
{
    TempFolder dir;
    qm::Registry reg(dir.Path().string());
    // Plain byte order would give A, C1, b, c10, with capitals first. Folding case moves b ahead
    // of C1, and C1 precedes c10 because it is a prefix of it.
    for (const char* v : {"b", "A", "c10", "C1"})
        ASSERT_TRUE(reg.SetString(qm::kUserRoot, std::string("Soft\\") + v, "x", "1"));
    EXPECT_EQ(reg.SortedSubkeyNames(qm::kUserRoot, "soft"), (std::vector<std::string>{"A", "b", "C1", "c10"}));
}

TEST(Registry, RefusedValuesChangeNothing)
{
    TempFolder dir;
    qm::Registry reg(dir.Path().string());
    ASSERT_TRUE(reg.SetString(qm::kMachineRoot, kKpx, "a", "1"));
    // Taken after one successful write, so the comparison at the end runs against a file with
    // content.
    const std::string before = ReadAll(dir.File("registry.ini"));
    // The four refusals cover a line break in the value, '=' in the name, ']' in the key path and
    // an empty name, each of which would break the line or header it is written to.
    EXPECT_FALSE(reg.SetString(qm::kMachineRoot, kKpx, "b", "two\nlines"));
    EXPECT_FALSE(reg.SetString(qm::kMachineRoot, kKpx, "c=d", "1"));
    EXPECT_FALSE(reg.SetString(qm::kMachineRoot, "bad]key", "c", "1"));
    EXPECT_FALSE(reg.SetString(qm::kMachineRoot, kKpx, "", "1"));
    EXPECT_EQ(ReadAll(dir.File("registry.ini")), before);
}

TEST(Registry, DwordsOutOfRangeReadAsNone)
{
    TempFolder dir;
    // 4294967296 is one more than 32 bits can hold and 4294967295 is the largest value that fits,
    // so the pair brackets the limit exactly.
    WriteAll(dir.File("registry.ini"), "[R\\k]\nneg=-1\nbig=4294967296\ntext=2x\nok=4294967295\n");
    qm::Registry reg(dir.Path().string());
    EXPECT_FALSE(reg.GetDword("R", "k", "neg"));
    EXPECT_FALSE(reg.GetDword("R", "k", "big"));
    EXPECT_FALSE(reg.GetDword("R", "k", "text"));
    EXPECT_EQ(reg.GetDword("R", "k", "ok"), 4294967295u);
}

TEST(Registry, UnchangedValueWritesNothingAndUnreadableFileIsKept)
{
    TempFolder dir;
    // A ';' after the value does not start a comment, so the stored text is "same ; kept" and
    // equals what is set next. The uneven spacing would reveal a rewritten line.
    WriteAll(dir.File("registry.ini"), "[R\\k]\r\nv = same ; kept\r\n");
    qm::Registry reg(dir.Path().string());
    EXPECT_TRUE(reg.SetString("R", "k", "v", "same ; kept"));
    EXPECT_EQ(ReadAll(dir.File("registry.ini")), "[R\\k]\r\nv = same ; kept\r\n");

    // A folder in the file's place cannot be read: nothing replaces it.
    TempFolder other;
    std::filesystem::create_directory(other.File("registry.ini"));
    qm::Registry blocked(other.Path().string());
    EXPECT_FALSE(blocked.SetString("R", "k", "v", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(other.File("registry.ini")));
}

TEST(Registry, MissingFolderIsMadePrivate)
{
    TempFolder dir;
    // Neither "cfg" nor "quillmark" exists yet, so the write has to create the parent as well as
    // the folder itself.
    const std::string folder = dir.File("cfg/quillmark");
    qm::Registry reg(folder);
    ASSERT_TRUE(reg.SetString("R", "k", "v", "1"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ConfigHome, FollowsXdgThenHome)
{
    // Both values are copied into strings before the first setenv, which may invalidate pointers
    // from getenv. Afterwards savedXdg serves only as a flag for whether the variable was set.
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(qm::UserConfigFolder(), "/x/cfg/quillmark/");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/u", 1);
    // A relative XDG_CONFIG_HOME is ignored, so the result matches the one below with the variable
    // unset.
    EXPECT_EQ(qm::UserConfigFolder(), "/home/u/.config/quillmark/");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(qm::UserConfigFolder(), "/home/u/.config/quillmark/");
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

} // namespace
