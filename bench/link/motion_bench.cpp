// The main program's jog start (two settings queries, then the four
// Motion_Vmove_ calls) and a sweep of the 51 motion parameters on 4 axes
// (204 reads), against the simulated machine: over TCP loopback and a
// pseudo-terminal, where the figure is the library's and the simulator's
// own cost, and over a pseudo-terminal paced at 38400 8E1, beside the wire
// time of the same frames.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "bench_terminals.h"
#include "link_seams.h"
#include "sim_controller.h"
#include "sim_machine.h"
#include "sim_pty.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace {

// Measures two workloads, a jog start and a full parameter sweep, over TCP and over
// pseudo-terminals. Each benchmark picks a workload and a link; over_tcp or over_pty builds the
// simulated machine, opens the handle and passes both to run. There the workload is repeated, and
// the simulator's request log gives the number of exchanges. For paced links the same log also
// gives the wire time to compare with.
constexpr double kWireBytesPerSecond = 38400.0 / 11.0; // start, 8 data, parity, stop
// A parameter read with its 4 value bytes is answered by 18 bytes.
constexpr std::size_t kReplyFrame = 14;                // a reply with no data
constexpr int kPort = 7;
constexpr std::uint8_t kAxes = 4;

// The motion parameters that exist: 1 to 54 but 25, 40 and 46.
std::vector<std::int32_t (*)(ControllerHandle, std::uint8_t)> axis_readers()
{
    // The 17 per-axis getters that return 32 bits. sweep takes -1 as a failed read, so a parameter
    // that really holds -1 would fail the run.
    return {MSetting_GetCompensation, MSetting_GetAcceleration, MSetting_GetDeceleration,
            MSetting_GetMotionAxisSpeed, MSetting_GetZeroSpeed, MSetting_GetSCurveSet,
            MSetting_GetMotionSoftLimitionPlus, MSetting_GetMotionSoftLimitionDec, MSetting_GetLinerSpeedRatio,
            MSetting_GetLinerSpeedVariable, MSetting_GetLinerSpeed, MSetting_GetLinerAcceleration,
            MSetting_GetLinerDeceleration, MSetting_GetLinerSCurveSet, MSetting_GetERCValidTimeus,
            MSetting_GetERCOffTimeus, MSetting_GetStartSpeed};
}

std::vector<unsigned char (*)(ControllerHandle, std::uint8_t)> axis_byte_readers()
{
    // The 26 per-axis getters that return a byte, with 0xFF taken as failure. With the 17 above
    // and the 8 below they make up the 51 parameters.
    return {MSetting_GetIfSoftLimitionFromEncoder, MSetting_GetIfScurve, MSetting_GetIfSoftLimition,
            MSetting_GetZeroDir, MSetting_GetZeroMode, MSetting_GetPulseOutSet, MSetting_GetEncoderSet,
            MSetting_GetIfLinerScurve, MSetting_GetIfHOMEHighValid, MSetting_GetIfINPHighValid,
            MSetting_GetIfINPValid, MSetting_GetIfSDHighValid, MSetting_GetIfSDValid,
            MSetting_GetIfAlarmHighValid, MSetting_GetIfAlarmValid, MSetting_GetIfERCHighValid,
            MSetting_GetIfERCValid, MSetting_GetIfELHighValid, MSetting_GetIfELValid, MSetting_GetHandWheelSet,
            MSetting_GetSecialInFilterSet, MSetting_GetHomeEzTimes, MSetting_GetIfCounterEnable,
            MSetting_GetIfEzValid, MSetting_GetIfEzHighValid, MSetting_GetIfLatchHighValid};
}

std::vector<unsigned char (*)(ControllerHandle)> controller_readers()
{
    // These take no axis, yet sweep reads them once per axis, which gives 32 of the 204 reads.
    return {MSetting_GetIfDecStopWhenSoftLimit, MSetting_GetIfDecStopWhenEl, MSetting_GetIfEMGHighValid,
            MSetting_GetGeneralInputFilterSet, MSetting_GetIfEMGValid, MSetting_GetLatchSel,
            MSetting_GetIfOutSpeakHighValid, MSetting_GetIfLatchAll};
}

bool jog_start(ControllerHandle h)
{
    double speed = 0;
    double unit = 0;
    // The unit is a divisor below, so zero or less ends the jog start as a failure.
    if (QMXGetSettingDouble(h, "JogSpeed1", &speed) != 0 || QMXGetUnitPulses(h, 0, &unit) != 0 || unit <= 0)
        return false;
    // Speed over unit is cut to a whole number: 300 / 0.0031875 is 94117.6 and is sent as 94117.
    // The calls run in this order and stop at the first that fails.
    return Motion_Vmove_Enter(h, 0) == 0 && Motion_Vmove_SetSpeed(h, 0, static_cast<std::int32_t>(speed / unit)) == 0 &&
           Motion_Vmove_SetDir(h, 0, 1) == 0 && Motion_Vmove_Start(h, 0) == 0;
}

// The 51 parameters once for each of the 4 axes (the controller's own ones
// take no axis): 204 reads.
bool sweep(ControllerHandle h)
{
    // Failures are counted and do not stop the sweep, so a run makes the same number of reads
    // whatever they return.
    int failed = 0;
    for (std::uint8_t axis = 0; axis < kAxes; ++axis) {
        for (auto read : axis_readers())
            failed += read(h, axis) == -1;
        for (auto read : axis_byte_readers())
            failed += read(h, axis) == 0xFF;
        for (auto read : controller_readers())
            failed += read(h) == 0xFF;
    }
    return failed == 0;
}

// The request frames the controller saw, and a reply frame of each with
// the given data bytes: seconds of wire at 38400 8E1 per run.
double wire_seconds(const sim::SimController& controller, std::size_t reply_data_per_exchange,
                    std::size_t extra_reply_bytes)
{
    // Starts from the reply bytes that are not the same for each exchange, such as the settings
    // texts of a jog start. Log entries with code 0 are left out of the sum.
    double bytes = static_cast<double>(extra_reply_bytes);
    for (const auto& r : controller.requests())
        if (r.code != 0)
            bytes += static_cast<double>(r.raw.size() + kReplyFrame + reply_data_per_exchange);
    return bytes / kWireBytesPerSecond;
}

// The controller is declared first because the store and the machine are built on it; it is also
// destroyed after them.
struct Machine {
    sim::SimController controller;
    sim::SimStore store{controller};
    sim::SimMachine machine{controller};
    Machine()
    {
        controller.set_axis_count(kAxes);
        // This text and the next are 3 and 9 characters long, which is where the 12 bytes per jog
        // start in run come from. Changing either value means changing that number.
        store.set_setting("JogSpeed1", "300");
        store.set_setting("UnitPulses1", "0.0031875");
    }
};

enum class Work { Jog, Sweep };

void run(benchmark::State& state, ControllerHandle h, Machine& m, Work work, bool paced)
{
    // Opening the link may already have logged requests; the difference taken later counts only
    // those of the loop.
    const std::size_t before = m.controller.requests().size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!(work == Work::Jog ? jog_start(h) : sweep(h))) {
            state.SkipWithError("an exchange failed");
            // Leaves before the counters are worked out; the caller still closes the handle and
            // stops the link.
            return;
        }
    }
    const std::size_t exchanges = m.controller.requests().size() - before;
    state.counters["exchanges"] = static_cast<double>(exchanges) / static_cast<double>(state.iterations());
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    // Avoids a division by zero when nothing was logged.
    if (exchanges > 0)
        state.counters["us/exchange"] = spent.count() / static_cast<double>(exchanges);
    if (paced) {
        // The settings texts and the 4 value bytes of each parameter read.
        const double wire = work == Work::Jog ? wire_seconds(m.controller, 0, 12 * state.iterations())
                                              : wire_seconds(m.controller, 4, 0);
        // The sum covers the whole run, so it is divided by the iterations to stand beside the
        // time of one.
        state.counters["wire_ms"] = 1e3 * wire / static_cast<double>(state.iterations());
    }
}

void over_tcp(benchmark::State& state, Work work)
{
    Machine m;
    sim::SimTcpServer server(m.controller);
    // Must come before the open, which is given no port.
    zentrac::seams::set_tcp_port(server.port());
    ControllerHandle h = nullptr;
    if (QMXOpenEth("127.0.0.1", &h) != 0) {
        state.SkipWithError("cannot open the simulated controller");
    } else {
        run(state, h, m, work, false);
        QMXClose(h);
    }
    // Reached whether or not the open succeeded, and after the handle is closed.
    server.stop();
    zentrac::seams::reset();
}

void over_pty(benchmark::State& state, Work work, double bytes_per_second)
{
    const qm::bench::BenchComFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no COM folder");
        return;
    }
    Machine m;
    // Declared after the folder and the machine it refers to, so it is destroyed before them.
    sim::SimPtyPort device(m.controller, folder.path(), kPort, {bytes_per_second});
    ControllerHandle h = nullptr;
    if (!device.plug() || QMXOpenCom(kPort, &h) != 0) {
        state.SkipWithError("cannot open the simulated controller");
    } else {
        // Only a paced link gets the wire_ms counter.
        run(state, h, m, work, bytes_per_second > 0);
        QMXClose(h);
    }
    device.unplug();
}

void BM_JogStartOverTcp(benchmark::State& state) { over_tcp(state, Work::Jog); }
void BM_JogStartOverPty(benchmark::State& state) { over_pty(state, Work::Jog, 0); }
void BM_JogStartOverPacedPty(benchmark::State& state) { over_pty(state, Work::Jog, kWireBytesPerSecond); }
void BM_ParameterSweepOverTcp(benchmark::State& state) { over_tcp(state, Work::Sweep); }
void BM_ParameterSweepOverPacedPty(benchmark::State& state) { over_pty(state, Work::Sweep, kWireBytesPerSecond); }

BENCHMARK(BM_JogStartOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JogStartOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count keeps the library from repeating a slow paced run until its minimum time is met.
BENCHMARK(BM_JogStartOverPacedPty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParameterSweepOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();
// One sweep is enough: the replies alone are 204 * 18 = 3672 bytes, over a second of wire time.
BENCHMARK(BM_ParameterSweepOverPacedPty)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
