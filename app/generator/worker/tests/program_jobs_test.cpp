// The program jobs choose the builder by the machine's head count.
#include "worker/program_jobs.h"

#include "../../builder/tests/builder_fixture.h"
#include "../../builder/tests/shape_fixture.h"
#include "program/program_append.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace builder_test;

// The head selection record serves as the mark of a double-head program, as the single-head one is
// expected to have none.
bool HasHeadRecords(const BinProgram& program)
{
    return std::any_of(program.Records().begin(), program.Records().end(),
                       [](const BinProgramRecord& r) { return r.Code == CODE_MULTI_LASER_SEL; });
}

// The program is a member, so it carries its records from one loop round to the next.
class ProgramJobsTest : public BuilderTest {
protected:
    RecordingServices services;
    TestDrawing drawing;
    BinProgram program;
};

TEST_F(ProgramJobsTest, OnlyMultiLaserEnOneBuildsTheDoubleHeadProgramUnderEitherJob)
{
    g_SysConfig.WorkBench.HeaderDistance = 25.0;
    UseLayer(0, 0x0000FF);
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    drawing.MakeDocument();
    for (std::int32_t job : {JOB_BUILD_PROGRAM, JOB_BUILD_PROGRAM_SINGLE}) {
        // Only 1 may select two heads; 2 and -1 guard against a test for "not zero" or "more than
        // one".
        for (std::int32_t heads : {0, 1, 2, -1}) {
            g_SysConfig.WorkBench.MultiLaserEn = heads;
            // If the job did not clear the program, this record would stand first and the check
            // for CODE_VERSION below would fail.
            AppendCodeRecord(program, CODE_HOLE); // left from an earlier job
            ASSERT_EQ(BuildProgramForJob(job, program, services), BuildStatus::Ok) << job << ' ' << heads;
            EXPECT_EQ(HasHeadRecords(program), heads == 1) << job << ' ' << heads;
            EXPECT_EQ(program.Records().front().Code, CODE_VERSION) << job << ' ' << heads;
            EXPECT_EQ(program.Records().back().Code, CODE_WORK_END) << job << ' ' << heads;
        }
    }
}

TEST_F(ProgramJobsTest, EmptyDocumentOrOtherJobLeavesAnEmptyProgram)
{
    // Nothing has been drawn yet, so both builders must report NoData and drop the stale record.
    for (std::int32_t heads : {0, 1}) {
        g_SysConfig.WorkBench.MultiLaserEn = heads;
        AppendCodeRecord(program, CODE_HOLE);
        EXPECT_EQ(BuildProgramForJob(JOB_BUILD_PROGRAM, program, services), BuildStatus::NoData) << heads;
        EXPECT_TRUE(program.empty());
    }
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}}, false);
    drawing.MakeDocument();
    AppendCodeRecord(program, CODE_HOLE);
    // The document has a shape now, and 4 is neither job code (2 or 3), so the job check alone
    // gives NoData.
    EXPECT_EQ(BuildProgramForJob(4, program, services), BuildStatus::NoData);
    EXPECT_TRUE(program.empty());
}

} // namespace
