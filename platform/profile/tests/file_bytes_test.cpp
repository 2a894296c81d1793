/*
 * Tests reading and atomic replacement on real files in temporary folders. Besides the contents,
 * the tests count or list the folder's entries, which shows whether a temporary file was left
 * behind. Child processes supply the conditions that the test process cannot safely create in
 * itself: a file size limit and a process id no longer in use.
 */
#include "profile/file_bytes.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qm::test::ReadAll;
using qm::test::TempFolder;

std::size_t EntryCount(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(FileBytes, ReadsAndReplacesKeepingThePermissions)
{
    TempFolder folder;
    const std::string path = folder.File("a.ini");
    std::string bytes;
    EXPECT_EQ(qm::ReadFileBytes(path, bytes), qm::ReadStatus::Missing);
    EXPECT_EQ(qm::ReadFileBytes("", bytes), qm::ReadStatus::Missing);
    // A folder can be opened for reading, so it is the file type check that has to turn it down.
    EXPECT_EQ(qm::ReadFileBytes(folder.Path().string(), bytes), qm::ReadStatus::Failed);

    // The explicit length of 7 keeps the NUL and the text after it, which a plain C string would
    // cut off.
    ASSERT_TRUE(qm::WriteFileAtomically(path, std::string("one\0two", 7)));
    // Set between the two saves, so the second one has to carry the mode over to its new file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(qm::WriteFileAtomically(path, "second"));
    EXPECT_EQ(qm::ReadFileBytes(path, bytes), qm::ReadStatus::Ok);
    EXPECT_EQ(bytes, "second");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileBytes, ReadsUpToTheLimitAndRefusesLargerFiles)
{
    TempFolder folder;
    const std::string path = folder.File("a.bin");
    ASSERT_TRUE(qm::WriteFileAtomically(path, "12345"));
    std::vector<std::uint8_t> bytes;
    // The limit is inclusive: five bytes pass with limit 5 and fail with limit 4.
    EXPECT_EQ(qm::ReadFileBytes(path, bytes, 5), qm::ReadStatus::Ok);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
    EXPECT_EQ(qm::ReadFileBytes(path, bytes, 4), qm::ReadStatus::Failed);
    // The vector still held the five bytes of the read before, so this shows that a failure clears
    // it.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(qm::ReadFileBytes(folder.Path().string(), bytes), qm::ReadStatus::Failed);
}

TEST(FileBytes, FailedReplacementLeavesTheOldFile)
{
    TempFolder folder;
    // The folder "none" does not exist, so the save already fails at creating its temporary file.
    EXPECT_FALSE(qm::WriteFileAtomically(folder.File("none/a.ini"), "x"));
    EXPECT_FALSE(qm::WriteFileAtomically("", "x"));

    // A target that is a folder cannot be replaced; nothing is left behind.
    std::filesystem::create_directory(folder.File("dir"));
    // Here the temporary file is created and written, and the rename over a folder fails; the
    // entry count below shows that it was removed.
    EXPECT_FALSE(qm::WriteFileAtomically(folder.File("dir"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir")));
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileBytes, WriteFailingHalfwayLeavesTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.File("Layers.cfg");
    ASSERT_TRUE(qm::WriteFileAtomically(path, "old contents"));

    // The child may write 100 bytes per file; the write of a longer file fails.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The size limit holds for a whole process, so it is set in a child and leaves the test
    // process unchanged.
    if (child == 0) {
        // SIGXFSZ would end the child by default; when it is ignored, write returns an error that
        // the save has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The first write can store 100 of the 5000 bytes and the next one fails, so the error
        // comes after a partial write. The child exits with 0 when the save reports failure, and
        // _exit keeps it from running the test program's exit handlers.
        const bool ok = qm::WriteFileAtomically(path, std::string(5000, 'n'));
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(ReadAll(path), "old contents");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileBytes, ReadingAFifoFailsAtOnceInsteadOfWaitingForAWriter)
{
    TempFolder folder;
    const std::string path = folder.File("x.plt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Runs in another thread so that a read that blocks shows up as a timeout instead of hanging
    // the test program.
    auto read = std::async(std::launch::async, [&] {
        std::vector<std::uint8_t> bytes;
        return qm::ReadFileBytes(path, bytes);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the reader, which waits in open() for a writer.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        // The thread uses path by reference, so it has to finish before the test returns.
        read.wait();
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_EQ(read.get(), qm::ReadStatus::Failed);
}

std::set<std::string> EntryNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A process id that was in use a moment ago and is gone now.
pid_t GonePid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // The child has to be reaped: until then its id still exists as a zombie, and a probe with
    // signal 0 would find it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(FileBytes, SavingRemovesTheTemporaryFilesOfKilledSaves)
{
    TempFolder folder;
    const std::string path = folder.File("drawing.xj");
    const std::string gone = std::to_string(GonePid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> stale = {"drawing.xj." + gone + ".0.tmp", "drawing.xj." + gone + ".17.tmp"};
    // Each name breaks one condition for removal. The id 99999999999 has eleven digits, one more
    // than a name's process id may have, and the last name does not end in ".tmp".
    const std::vector<std::string> kept = {
        "drawing.xj." + self + ".5.tmp", // a save of this process may be under way
        "drawing.xj.1.0.tmp",            // its process still runs
        "other.xj." + gone + ".0.tmp",   // another file's
        "drawing.xj." + gone + ".x.tmp", // not a name a save gives
        "drawing.xj." + gone + ".tmp",
        "drawing.xj.99999999999.0.tmp",
        "drawing.xj." + gone + ".0.tmp.bak",
    };
    for (const auto& names : {stale, kept})
        for (const std::string& name : names)
            std::ofstream(folder.File(name)) << "partial";

    // One save does both: it clears the stale files and then writes its own. The exact set of
    // names below would show a wrong removal as well as a leftover.
    ASSERT_TRUE(qm::WriteFileAtomically(path, "whole"));
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert("drawing.xj");
    EXPECT_EQ(EntryNames(folder.Path()), expected);
    EXPECT_EQ(ReadAll(path), "whole");
}

} // namespace
