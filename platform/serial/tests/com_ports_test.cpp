/*
 * Checks the mapping from COM numbers to paths in both modes, the built-in table and a folder
 * given by the environment variable, and when a port counts as present. The variable is
 * process-wide state, so the table test clears it first, while the fixture sets it before each
 * folder test and clears it afterwards. Device entries are symbolic links in a temporary folder,
 * with a pseudo-terminal as the real character device.
 */
#include "platform/com_ports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pty_pair.h"

namespace {

namespace fs = std::filesystem;

TEST(ComPortMap, FixedTableWithoutTheFolderVariable)
{
    ::unsetenv(qm::kComDirVariable);
    // Both ends of each table row, then numbers that have no row.
    const struct {
        int port;
        const char* path;
    } cases[] = {
        {1, "/dev/ttyACM0"}, {16, "/dev/ttyACM15"}, {17, "/dev/ttyUSB0"}, {32, "/dev/ttyUSB15"},
        {33, "/dev/ttyS0"},  {64, "/dev/ttyS31"},   {65, ""},             {1024, ""},
        {0, ""},             {-3, ""},              {1025, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::ComPortPath(c.port), c.path) << "COM" << c.port;
}

class ComFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array.
        char name[] = "/tmp/qm_com_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        ::setenv(qm::kComDirVariable, name, 1);
    }
    void TearDown() override
    {
        ::unsetenv(qm::kComDirVariable);
        fs::remove_all(dir_);
    }
    fs::path com(int n) const { return dir_ / ("COM" + std::to_string(n)); }

    fs::path dir_;
};

TEST_F(ComFolder, PortsAreEntriesOfTheFolder)
{
    EXPECT_EQ(qm::ComPortPath(7), com(7).string());
    EXPECT_EQ(qm::ComPortPath(1024), com(1024).string());
    EXPECT_EQ(qm::ComPortPath(0), "");
    EXPECT_EQ(qm::ComPortPath(1025), "");
}

TEST_F(ComFolder, PresentOnlyWhileTheEntryNamesACharacterDevice)
{
    serial_test::PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    std::ofstream(dir_ / "plain") << "x";
    fs::create_symlink(pty.path, com(1));
    fs::create_symlink(dir_ / "plain", com(2));
    fs::create_symlink(dir_ / "missing", com(3));

    // stat follows the links, so the type of the target decides.
    EXPECT_TRUE(qm::ComPortPresent(1));
    EXPECT_FALSE(qm::ComPortPresent(2)) << "a regular file";
    EXPECT_FALSE(qm::ComPortPresent(3)) << "a dangling link";
    EXPECT_FALSE(qm::ComPortPresent(4)) << "no entry";
    EXPECT_FALSE(qm::ComPortPresent(0));
    fs::remove(com(1));
    EXPECT_FALSE(qm::ComPortPresent(1)) << "unplugged";
}

} // namespace
