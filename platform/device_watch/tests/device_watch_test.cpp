/*
 * Exercises the watch and the tracker on real temporary folders and real inotify events. Changes
 * are made and drained in the same thread without waiting, as the kernel queues an event during
 * the call that causes it. The tracker tests go through the process environment, which
 * ComFolderVariable sets for one scope.
 */
#include "platform/com_ports.h"
#include "platform/device_watch.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using qm::test::TempFolder;

// QUILLMARK_COM_DIR names the folder while the object lives.
class ComFolderVariable {
public:
    explicit ComFolderVariable(const std::string& folder) { ::setenv(qm::kComDirVariable, folder.c_str(), 1); }
    ~ComFolderVariable() { ::unsetenv(qm::kComDirVariable); }
};

TEST(DeviceWatch, ReportsEntriesOfTheFolderOnly)
{
    TempFolder dir;
    // Made before the watch starts, so that its own creation is not among the events.
    std::filesystem::create_directory(dir.File("sub"));
    qm::DeviceWatch watch(dir.Path().string());
    ASSERT_GE(watch.Fd(), 0);
    EXPECT_FALSE(watch.DrainEvents());

    qm::test::WriteAll(dir.File("sub/inner"), "x"); // not an entry of the folder
    EXPECT_FALSE(watch.DrainEvents());

    std::filesystem::create_symlink("/dev/null", dir.File("COM3"));
    EXPECT_TRUE(watch.DrainEvents());
    EXPECT_FALSE(watch.DrainEvents()); // drained
    std::filesystem::remove(dir.File("COM3"));
    EXPECT_TRUE(watch.DrainEvents());
}

TEST(DeviceWatch, MissingFolderGivesNoWatch)
{
    qm::DeviceWatch watch("/nonexistent/quillmark-folder");
    EXPECT_EQ(watch.Fd(), -1);
    EXPECT_FALSE(watch.DrainEvents());
}

TEST(PortSetTracker, ChangesOnlyWhenAPortAppearsOrVanishes)
{
    TempFolder dir;
    ComFolderVariable variable(dir.Path().string());
    EXPECT_EQ(qm::ComWatchFolder(), dir.Path().string());
    qm::PortSetTracker tracker;
    EXPECT_TRUE(tracker.Ports().empty());

    qm::test::WriteAll(dir.File("notes.txt"), "x");
    // Both files would wake a DeviceWatch on this folder, yet the set of ports stays empty, so
    // Update reports nothing.
    qm::test::WriteAll(dir.File("COM4"), "a regular file is no port");
    EXPECT_FALSE(tracker.Update());

    // The link leads to a character device, which is enough to count as a port.
    std::filesystem::create_symlink("/dev/null", dir.File("COM9"));
    EXPECT_TRUE(tracker.Update());
    EXPECT_EQ(tracker.Ports(), std::set<int>{9});
    EXPECT_FALSE(tracker.Update());

    std::filesystem::remove(dir.File("COM9"));
    EXPECT_TRUE(tracker.Update());
    EXPECT_TRUE(tracker.Ports().empty());
}

TEST(PortSetTracker, WithoutComFolderWatchesTheDeviceFolder)
{
    ::unsetenv(qm::kComDirVariable);
    // Only the folder is checked, since the ports found would depend on the machine.
    EXPECT_EQ(qm::ComWatchFolder(), "/dev");
}

} // namespace
