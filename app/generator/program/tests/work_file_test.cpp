/*
 * Tests writing and reading work files in a directory of their own, where leftovers can be
 * counted. A sample program goes through SerializeProgram or WriteWorkFile and comes back through
 * ReadWorkFile, then records, bytes, status and the number of directory entries are compared.
 */
#include "program/program_append.h"
#include "program/work_file.h"
#include "record_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WorkFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run in parallel out of each other's
        // directory.
        dir_ = fs::temp_directory_path() /
               ("qm_work_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // Owner rights come back first, since entries of a directory without write permission
        // cannot be removed.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::size_t EntryCount() const
    {
        // Counts the top level only; what lies inside a subdirectory does not add to it.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

// Four records, one from each append call, with a negative and a positive distance among them.
BinProgram SampleProgram()
{
    BinProgram p;
    AppendCodeRecord(p, CODE_VERSION);
    AppendMove(p, CODE_REL_MOVE, -99999, 100000);
    AppendPackedMove(p, CODE_X_GRAVE, 10, 20);
    AppendCodeRecord(p, CODE_WORK_END);
    return p;
}

TEST_F(WorkFileTest, WriteReadWriteGivesIdenticalBytes)
{
    const std::string path = (dir_ / "a.las").string();
    ASSERT_EQ(WriteWorkFile(path, SampleProgram()), WorkFileStatus::Ok);
    EXPECT_EQ(fs::file_size(path), 4u * 36u);
    BinProgram back;
    ASSERT_EQ(ReadWorkFile(path, &back), WorkFileStatus::Ok);
    EXPECT_EQ(back.Records(), SampleProgram().Records());

    const std::string again = (dir_ / "b.las").string();
    ASSERT_EQ(WriteWorkFile(again, back), WorkFileStatus::Ok);
    BinProgram twice;
    ASSERT_EQ(ReadWorkFile(again, &twice), WorkFileStatus::Ok);
    EXPECT_EQ(SerializeProgram(twice), SerializeProgram(SampleProgram()));
    EXPECT_EQ(EntryCount(), 2u); // no temporary file left behind
}

TEST_F(WorkFileTest, FileOfOddLengthReadsWholeRecords)
{
    const std::string path = (dir_ / "odd.las").string();
    std::vector<std::uint8_t> bytes = SerializeProgram(SampleProgram());
    // 100 bytes hold two records of 36 bytes (72) and 28 bytes of a third, which the reader must
    // drop.
    bytes.resize(100);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    BinProgram back;
    ASSERT_EQ(ReadWorkFile(path, &back), WorkFileStatus::Ok);
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(ReadWorkFile((dir_ / "missing.las").string(), &back), WorkFileStatus::CannotOpen);
}

TEST_F(WorkFileTest, FailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    EXPECT_EQ(WriteWorkFile((dir_ / "no" / "such" / "dir.las").string(), SampleProgram()),
              WorkFileStatus::WriteFailed);
    EXPECT_EQ(EntryCount(), 0u);

    // The rename fails when a directory stands at the target's name.
    const fs::path blocked = dir_ / "blocked.las";
    fs::create_directory(blocked);
    // The inner directory keeps the target non-empty, so a plain remove cannot clear the way for
    // the rename either.
    fs::create_directory(blocked / "inner");
    EXPECT_EQ(WriteWorkFile(blocked.string(), SampleProgram()), WorkFileStatus::WriteFailed);
    // The one entry is the blocked directory itself, so the failed write left no temporary file
    // beside it.
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_TRUE(fs::is_directory(blocked));
}

} // namespace
