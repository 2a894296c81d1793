/*
 * Checks when edits to an INI file reach the disk and what happens when they cannot. Set works on
 * the copy in memory and Flush writes it out, so the tests look at the real file or folder beside
 * the object's own answers. The failure cases use a missing path, a folder in the file's place and
 * a parent folder that does not exist.
 */
#include "profile/profile_file.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qm::ProfileFile;
using qm::test::ReadAll;
using qm::test::TempFolder;

TEST(ProfileFile, ChangesStayInMemoryUntilFlush)
{
    TempFolder folder;
    const std::string path = folder.File("softcfg.ini");
    qm::test::WriteAll(path, "[SoftInfo]\nIfPreview=1\n");
    ProfileFile file(path);
    EXPECT_EQ(file.Get("SoftInfo", "IfPreview"), "1");
    EXPECT_TRUE(file.Set("SoftInfo", "IfPreview", "0"));
    EXPECT_TRUE(file.Set("SoftInfo", "WorkCount", "1"));
    // Reading the file past the object shows that both edits are still in memory only.
    EXPECT_EQ(ReadAll(path), "[SoftInfo]\nIfPreview=1\n");
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(path), "[SoftInfo]\nIfPreview=0\nWorkCount=1\n");
    EXPECT_FALSE(file.HasPendingChanges());
}

TEST(ProfileFile, NoPathMeansNoFile)
{
    TempFolder folder;
    // With the empty folder as working directory, a file written by mistake under a relative name
    // would be seen by the is_empty check.
    std::filesystem::current_path(folder.Path());
    ProfileFile file;
    EXPECT_FALSE(file.Get("S", "k").has_value());
    EXPECT_FALSE(file.Set("S", "k", "v"));
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // Leaves the folder before the TempFolder destructor deletes it.
    std::filesystem::current_path("/");
}

TEST(ProfileFile, AnUnreadableFileIsNeverOverwritten)
{
    TempFolder folder;
    const std::string path = folder.File("syscfg.ini");
    // A folder exists at the path but cannot be read as a file, even by root, whom permission bits
    // would not stop.
    std::filesystem::create_directory(path);
    ProfileFile file(path);
    EXPECT_FALSE(file.Get("S", "k").has_value());
    EXPECT_FALSE(file.Set("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(ProfileFile, FlushFailureKeepsTheChangesPending)
{
    TempFolder folder;
    // A file that does not exist counts as an empty document, so Set succeeds, and only Flush
    // finds that the parent folder is missing. The edit stays pending, so a later Flush can try
    // again.
    ProfileFile file(folder.File("missing/softcfg.ini"));
    EXPECT_TRUE(file.Set("S", "k", "v"));
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.HasPendingChanges());
}

} // namespace
