// The build and download jobs against the strict simulated controller over
// TCP on 127.0.0.1.
#include "drawing_fixture.h"
#include "worker_fixture.h"

#include "builder/work_program.h"
#include "link_seams.h"
#include "program/work_file.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "worker/job_state.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace worker_test;

// Members are destroyed in reverse order, so starter goes before the dialog and worker it refers
// to, and store before controller.
class JobLinkTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        zentrac::seams::reset();
        server = std::make_unique<sim::SimTcpServer>(controller);
        ASSERT_TRUE(server->listening());
        // The open call below names a host but no port, so the server's own port has to be in
        // place before it.
        zentrac::seams::set_tcp_port(server->port());
        ASSERT_EQ(QMXOpenEth("127.0.0.1", &handle), 0);
    }
    void TearDown() override
    {
        // The handle is still null when an assertion stopped SetUp before the open. Otherwise it
        // is closed while the server is still up.
        if (handle != nullptr)
            QMXClose(handle);
        server->stop();
        zentrac::seams::reset();
        EXPECT_EQ(controller.violations(), std::vector<std::string>{});
        EXPECT_EQ(store.violations(), std::vector<std::string>{});
        DrawingTest::TearDown();
    }

    // The job borrows the bytes through Buffer, so they have to stay alive and unchanged until
    // RunWorkJob returns. The job comes in by reference to let the caller read DownloadResult
    // afterwards.
    JobOutcome Download(const std::vector<std::uint8_t>& bytes, const std::string& name, WorkJob& job)
    {
        job.JobCode = JOB_DOWNLOAD_MEMORY;
        job.Buffer = bytes.data();
        job.BufferLength = static_cast<std::uint32_t>(bytes.size());
        job.ControllerName = name;
        return starter.RunWorkJob(job, true);
    }

    sim::SimController controller;
    sim::SimStore store{controller};
    std::unique_ptr<sim::SimTcpServer> server;
    ControllerHandle handle = nullptr;
    CWorkThread worker{DefaultJobTable()};
    PollingDialog dialog;
    // The hook reads handle when it is called, not now: the starter is built before SetUp opens
    // the connection, and a copy taken here would stay null.
    WorkerJobStarter starter{worker, dialog, LinkHook{[this] { return handle; }, {}}};
};

std::uint8_t StateOf(ControllerHandle handle)
{
    unsigned char state = 0;
    EXPECT_EQ(QMXGetState(handle, &state), 0);
    return state;
}

TEST_F(JobLinkTest, BuiltSquareIsStoredRunsAndEnds)
{
    UseLayer(0, 0x0000FF);
    Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0x0000FF, true);
    WorkJob build;
    build.JobCode = JOB_BUILD_PROGRAM_SINGLE;
    ASSERT_EQ(starter.RunWorkJob(build, true).result, 1);
    JobState direct;
    BinProgram expected;
    ASSERT_EQ(BuildWorkProgram(expected, direct), BuildStatus::Ok);
    const std::vector<std::uint8_t> bytes = SerializeProgram(build.ProgramRecords);
    ASSERT_EQ(bytes, SerializeProgram(expected));

    WorkJob down;
    const JobOutcome outcome = Download(bytes, "square", down);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(down.DownloadResult, 0);
    ASSERT_EQ(store.programs().size(), 1u);
    EXPECT_EQ(store.programs()[0].name, "square");
    EXPECT_TRUE(store.programs()[0].data == bytes);

    // A run of 150 ms leaves time for the state query to catch the program running before it goes
    // idle.
    store.set_run_length(std::chrono::milliseconds(150));
    ASSERT_EQ(QMXRunProgramFile(handle, "square"), 0);
    EXPECT_EQ(StateOf(handle), CONTROLLER_RUNNING);
    EXPECT_TRUE(WaitFor([&] { return StateOf(handle) == CONTROLLER_IDLE; }));

    // The same program from a work file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm_job6_" + std::to_string(::getpid()) + ".las")).string();
    ASSERT_EQ(WriteWorkFile(path, build.ProgramRecords), WorkFileStatus::Ok);
    WorkJob file;
    file.JobCode = JOB_DOWNLOAD_FILE;
    file.LocalPath = path;
    file.ControllerName = "fromfile";
    EXPECT_EQ(starter.RunWorkJob(file, false).result, 1);
    EXPECT_EQ(file.DownloadResult, 0);
    std::string written;
    {
        std::ifstream in(path, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    const std::vector<sim::StoredFile> stored = store.programs();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::string(stored[1].data.begin(), stored[1].data.end()), written);
    ASSERT_EQ(QMXRunProgramFile(handle, "fromfile"), 0);
    EXPECT_TRUE(WaitFor([&] { return StateOf(handle) == CONTROLLER_IDLE; }));
}

TEST_F(JobLinkTest, CancelMidDownloadCommitsNothingAndTheNextOneLands)
{
    // An older program of another size under the same name would reveal a cancelled download that
    // replaced or cut it.
    const sim::Bytes older(3000, 7);
    store.add_program("big", older);
    std::vector<std::uint8_t> bytes(200 * 2000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31u);
    store.set_pace(400000.0);
    std::size_t atCancel = 0;
    // Waits for 20 requests of code 1001, then keeps the count at that moment and goes on asking
    // for Cancel at later polls. A nonzero atCancel thus also means the press was made.
    dialog.pressCancel = [&](const WaitSession&) {
        if (atCancel == 0 && controller.count(1001) >= 20)
            atCancel = controller.count(1001);
        return atCancel != 0;
    };
    WorkJob job;
    const JobOutcome outcome = Download(bytes, "big", job);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(job.DownloadResult, LINK_ERR_CANCELLED);
    // One more request may already be on its way when Cancel is pressed: with atCancel at 20, 21
    // is the highest count accepted.
    EXPECT_LE(controller.count(1001), atCancel + 1);
    for (const auto& r : controller.requests()) {
        if (r.code == 1001) {
            EXPECT_FALSE(r.raw[8] == 0xFF && r.raw[9] == 0xFF);
        }
    }
    EXPECT_TRUE(store.commits().empty());
    ASSERT_EQ(store.programs().size(), 1u);
    EXPECT_TRUE(store.programs()[0].data == older);

    store.set_pace(0.0);
    dialog.pressCancel = nullptr;
    WorkJob again;
    // The same name and bytes again over the same connection: the old program is replaced, so the
    // count stays at 1.
    EXPECT_EQ(Download(bytes, "big", again).result, 1);
    EXPECT_EQ(again.DownloadResult, 0);
    ASSERT_EQ(store.programs().size(), 1u);
    EXPECT_TRUE(store.programs()[0].data == bytes);
}

} // namespace
