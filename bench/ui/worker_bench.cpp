// The worker: how long Cancel takes to end a long job, stopping an idle
// worker, and a download through the worker beside the bare export.
#include "document/tessel_doc.h"
#include "layers/layer_table.h"
#include "link_seams.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "workthread/job_starter.h"
#include "workthread/wait_session.h"
#include "workthread/work_thread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A drawing of n small closed squares on one cut layer.
class Drawing {
public:
    explicit Drawing(int n)
    {
        ResetAllSettingsToDefaults();
        LayerParam& layer = g_LayerTable[0];
        layer.InUse = 1;
        layer.Color = 0x0000FF;
        layer.OrderKey = 0;
        // The entry above is written directly into the table, so the index is invalidated after
        // the last of these writes.
        InvalidateLayerIndex();
        for (int i = 0; i < n; ++i) {
            // 300 squares to a row, 3 apart with sides of 2, so neighbours have a gap of 1 and do
            // not touch. Square 301 lies at (3, 3); the last of 100,000 lies at (297, 999).
            const float x = static_cast<float>(i % 300) * 3.0f;
            const float y = static_cast<float>(i / 300) * 3.0f;
            qm::Path path;
            path.AddLines(std::vector<qm::PointF>{{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
            path.CloseFigure();
            auto* shape = new CShape(path);
            // The same colour as layer 0 above; the two must agree for the squares to belong to
            // that layer.
            shape->StoreLayerColor(0x0000FF);
            doc.Shapes().AddTail(shape);
        }
    }
    CTesselDoc doc;
};

// Starts the job, lets it run `head` long, then measures Cancel to its end.
void CancelTiming(benchmark::State& state, std::int32_t code, CShapeList* check)
{
    // One worker serves all iterations, so each has to leave it idle and with a blank job.
    CWorkThread worker(DefaultJobTable());
    for (auto _ : state) {
        worker.Job().JobCode = code;
        // Both lists may be the same one, or null for a job that needs none.
        worker.Job().CheckList1 = check;
        worker.Job().CheckList2 = check;
        const std::uint64_t generation = worker.StartJob();
        // The job must run longer than these 30 ms. If it had already ended, the wait below would
        // finish at once and the time would say nothing about Cancel.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto start = Clock::now();
        worker.RequestCancel();
        // Waits for this very job by its generation number. Polling every 100 microseconds can add
        // about one such step to the result.
        while (worker.FinishedGeneration() < generation)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Reset only after the job has finished, when the worker no longer uses the record or the
        // list; the next job then starts with an empty list.
        worker.Busy = false;
        worker.Job() = WorkJob{};
        if (check != nullptr)
            check->RemoveAll();
    }
}

void BM_CancelBuild100k(benchmark::State& state)
{
    Drawing drawing(100000);
    CancelTiming(state, JOB_BUILD_PROGRAM, nullptr);
}
BENCHMARK(BM_CancelBuild100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CancelCheck100k(benchmark::State& state)
{
    Drawing drawing(100000);
    // Set after the drawing is built, because its constructor resets the settings to their
    // defaults.
    g_SoftConfig.IfCloseCheck = 1;
    g_SoftConfig.IfOverlapCheck = 1;
    // Declared after the drawing, so the list of found shapes is destroyed before it.
    CShapeList found;
    CancelTiming(state, JOB_CHECK_DATA, &found);
}
BENCHMARK(BM_CancelCheck100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StopIdleWorker(benchmark::State& state)
{
    for (auto _ : state) {
        CWorkThread worker(JobTable{});
        // Gives the new thread time to reach its idle state, so that its start is not measured
        // along with the stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = Clock::now();
        worker.Stop(kWorkerStopLimit);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_StopIdleWorker)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

// A dialog that ticks every millisecond.
class FastDialog final : public WaitDialogHost {
public:
    void Run(WaitSession& session, bool) override
    {
        session.Open();
        // A job that ends just after a tick is noticed at the next one, so about a millisecond can
        // be added to each run.
        while (!session.Tick())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// A simulated controller reached over loopback, for both download benchmarks. The server must
// listen before its port is handed to the seams, and the port must be set before the link is
// opened.
class Controller {
public:
    Controller()
    {
        zentrac::seams::reset();
        server = std::make_unique<sim::SimTcpServer>(controller);
        zentrac::seams::set_tcp_port(server->port());
        QMXOpenEth("127.0.0.1", &handle);
        program.resize(100 * 2000);
        // A repeating byte pattern over 200,000 bytes: the cast keeps the low eight bits, so index
        // 37 gives 259 - 256 = 3.
        for (std::size_t i = 0; i < program.size(); ++i)
            program[i] = static_cast<std::uint8_t>(i * 7u);
    }
    ~Controller()
    {
        // The link is closed while the server still runs; only then does the server stop and the
        // seams return to their reset state.
        QMXClose(handle);
        server->stop();
        zentrac::seams::reset();
    }
    sim::SimController controller;
    // Refers to the controller, so it has to be declared after it.
    sim::SimStore store{controller};
    std::unique_ptr<sim::SimTcpServer> server;
    ControllerHandle handle = nullptr;
    std::vector<std::uint8_t> program;
};

void BM_DownloadBare(benchmark::State& state)
{
    Controller c;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QMXDownMemBinProgram(c.handle, c.program.data(), static_cast<std::uint32_t>(c.program.size()), "p"));
}
BENCHMARK(BM_DownloadBare)->Unit(benchmark::kMillisecond);

// Sends the same bytes under the same name as BM_DownloadBare, so the difference between the two
// is the cost of the worker and the dialog loop.
void BM_DownloadJob(benchmark::State& state)
{
    Controller c;
    CWorkThread worker(DefaultJobTable());
    FastDialog dialog;
    // The hook reads the handle when it is called. It captures c by reference, so c is declared
    // first and outlives the starter.
    WorkerJobStarter starter(worker, dialog, LinkHook{[&c] { return c.handle; }, {}});
    for (auto _ : state) {
        WorkJob job;
        job.JobCode = JOB_DOWNLOAD_MEMORY;
        // The job only points at the program bytes; c keeps them alive until the run is over.
        job.Buffer = c.program.data();
        job.BufferLength = static_cast<std::uint32_t>(c.program.size());
        job.ControllerName = "p";
        benchmark::DoNotOptimize(starter.RunWorkJob(job, true));
    }
}
BENCHMARK(BM_DownloadJob)->Unit(benchmark::kMillisecond);

} // namespace
