// The file manager's listing of 1001 programs and the read-back of every
// machine setting over a terminal paced at the wire rate of 38400 8E1 (and
// at ten times it, for short runs), beside the wire time of their exchanges
// (both directions). The
// listing runs through the dialog, so the UI thread's processor time per row
// is reported too. Targets: within 10% of the wire time; below 0.1 ms a row.
#include "bench_support/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <ctime>

#include "connection_fixture.h"
#include "machine/settings_text.h"
#include "machine_ui/file_manager_dlg.h"
#include "workthread/job_starter.h"
#include "workthread/job_table.h"

namespace {

constexpr double kWireRate = 38400.0 / 11.0;
constexpr double kFast = 10; // the terminal's pace in wire rates, unless a benchmark says
constexpr int kPort = 5;
constexpr int kPrograms = 1001;
constexpr std::size_t kReplyFrame = 14; // address, function, length, code, sequence, status, checksum

struct Rig {
    explicit Rig(double pace = kFast)
        : rate(pace * kWireRate), store(controller),
          pty(controller, folder.path(), kPort, sim::SimPtyPort::Options{rate})
    {
        store.set_hardware_id(240);
        controller.set_axis_count(4);
        std::vector<std::string> lines;
        SysConfig config;
        WriteMachineSettingsText(config, lines);
        for (const std::string& line : lines) {
            const std::size_t eq = line.find('=');
            store.set_setting(line.substr(0, eq), line.substr(eq + 1, line.size() - eq - 3));
        }
        for (int n = 1; n <= kSentArcRows; ++n)
            store.set_setting("ArcDecSpeed" + std::to_string(n), "90000.0000");
        pty.plug();
    }
    // Wire time of the requests logged since `from` and of their replies.
    double WireSeconds(std::size_t from, const std::function<std::size_t(const sim::LoggedRequest&)>& replyData) const
    {
        const auto log = controller.requests();
        std::size_t bytes = 0;
        for (std::size_t i = from; i < log.size(); ++i)
            bytes += log[i].raw.size() + kReplyFrame + replyData(log[i]);
        return static_cast<double>(bytes) / rate;
    }
    double rate;
    mtest::ComFolder folder;
    sim::SimController controller;
    sim::SimStore store;
    sim::SimPtyPort pty;
};

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// No job runs here.
class NoJobs final : public JobStarter {
public:
    JobOutcome RunWorkJob(WorkJob&, bool) override { return {}; }
};

// Arg: the terminal's pace in wire rates.
void BM_ListingThroughTheDialog(benchmark::State& state)
{
    Rig rig(static_cast<double>(state.range(0)));
    for (int i = 0; i < kPrograms; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "job%04d", i);
        rig.store.add_program(name, sim::Bytes(36, 1));
    }
    MachineConnection connection;
    if (connection.ConnectControllerPort(kPort).code != 0) {
        state.SkipWithError("no connection");
        return;
    }
    machine::MachineLink link(connection);
    NoJobs jobs;
    machine::CFileManagerDlg dialog(link, jobs);
    dialog.show();
    while (dialog.Busy())
        QTest::qWait(5);
    double wire = 0;
    double ui = 0;
    for (auto _ : state) {
        const std::size_t from = rig.controller.requests().size();
        const double cpu = ThreadSeconds();
        dialog.RefreshFileList();
        // An event loop that sleeps while nothing arrives.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!dialog.Busy())
                loop.quit();
        });
        check.start(50);
        loop.exec();
        ui = ThreadSeconds() - cpu;
        wire = rig.WireSeconds(from, [](const sim::LoggedRequest&) { return std::size_t{4 + 7}; });
    }
    if (dialog.List()->rowCount() != kPrograms)
        state.SkipWithError("not every row listed");
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ui_ms_per_row"] = ui * 1000 / kPrograms;
    connection.DisconnectController();
}
BENCHMARK(BM_ListingThroughTheDialog)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Arg: the terminal's pace in wire rates.
void BM_ReadAllSettings(benchmark::State& state)
{
    Rig rig(static_cast<double>(state.range(0)));
    MachineConnection connection;
    if (connection.ConnectControllerPort(kPort).code != 0) {
        state.SkipWithError("no connection");
        return;
    }
    const auto settings = rig.store.settings();
    double wire = 0;
    for (auto _ : state) {
        const std::size_t from = rig.controller.requests().size();
        SysConfig working;
        if (ReadMachineSettings(working, connection.Handle()) != 0)
            state.SkipWithError("read failed");
        wire = rig.WireSeconds(from, [&settings](const sim::LoggedRequest& r) {
            const std::string text(r.raw.begin() + 8, r.raw.end() - 3); // the key=? text of the request
            const auto it = settings.find(text.substr(0, text.find('=')));
            return it == settings.end() ? std::size_t{0} : it->second.size() + 2;
        });
    }
    state.counters["wire_ms"] = wire * 1000;
    connection.DisconnectController();
}
BENCHMARK(BM_ReadAllSettings)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return qm::bench::RunQtBenchmarks(argc, argv); }
