// Round trips of QMXGetState over a pseudo-terminal against the simulated
// controller behind COM7: unpaced (what the library and the terminal cost)
// and paced at the wire rate of 38400 8E1, where a round trip should take
// the wire time of its two frames (10 bytes out, 15 back) plus a little.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_terminals.h"
#include "caller_cpu.h"
#include "sim_controller.h"
#include "sim_pty.h"
#include "zentrac/zentrac.h"

namespace {

// Times a state query over a pseudo-terminal and a bare exchange of the same sizes, each with and
// without a limit on the byte rate. Each pair of benchmarks shares one function, where a rate of 0
// means unpaced. The paced runs report of_wire, the measured time over the computed wire time, so
// library and floor can be compared directly. In the raw variant a peer thread on the master side
// keeps its own clock of when the wire is free.
constexpr int kPort = 7;
// About 3490.9 bytes a second.
constexpr double kWireBytesPerSecond = 38400.0 / 11.0; // start, 8 data, parity, stop
// At the paced rate these 25 bytes take about 7.16 ms.
constexpr double kRoundTripBytes = 10 + 15;

void GetStateOverPty(benchmark::State& state, double bytes_per_second)
{
    // Declared first and so destroyed last: the folder must outlive the device that is plugged
    // into it.
    const qm::bench::BenchComFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no COM folder");
        return;
    }
    sim::SimController controller{{.log_request_bytes = false}};
    sim::SimPtyPort device(controller, folder.path(), kPort, {bytes_per_second});
    ControllerHandle handle = nullptr;
    // The port has to be plugged before it can be opened; if plug fails, the open is not tried.
    if (!device.plug() || QMXOpenCom(kPort, &handle) != 0) {
        state.SkipWithError("cannot open the simulated controller");
    } else {
        unsigned char s = 0;
        // Lives in this block only, so it reports before the device is unplugged.
        qm::bench::CallerCpu cpu(state, "us", 1e6);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (QMXGetState(handle, &s) != 0) {
                state.SkipWithError("exchange failed");
                break;
            }
            benchmark::DoNotOptimize(s);
        }
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        state.SetItemsProcessed(state.iterations());
        // Unpaced runs have no wire time, and dividing by a rate of 0 would give a meaningless
        // figure.
        if (bytes_per_second > 0 && state.iterations() > 0) {
            const double wire_ms = 1000.0 * kRoundTripBytes / bytes_per_second;
            state.counters["wire_ms"] = wire_ms;
            // 1.0 means the wire time alone; an average of 7.5 ms against 7.16 ms gives about
            // 1.05.
            state.counters["of_wire"] = spent.count() / static_cast<double>(state.iterations()) / wire_ms;
        }
        QMXClose(handle);
    }
    device.unplug();
}

void BM_GetStateOverPty(benchmark::State& state)
{
    GetStateOverPty(state, 0);
}
BENCHMARK(BM_GetStateOverPty)->UseRealTime()->MeasureProcessCPUTime();

void BM_GetStateOverPacedPty(benchmark::State& state)
{
    GetStateOverPty(state, kWireBytesPerSecond);
}
BENCHMARK(BM_GetStateOverPacedPty)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: a peer on the master side that answers every 10 bytes with 15,
// no framing, both sides raw; paced, it keeps the simulator's wire clock.
void RawPingPongOverPty(benchmark::State& state, double bytes_per_second)
{
    int master = -1;
    int slave = -1;
    if (!qm::bench::OpenRawPtyPair(master, slave)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::thread peer([master, bytes_per_second] {
        using Clock = std::chrono::steady_clock;
        // Divides by the rate, so it is called only when paced. Ten bytes take about 2.86 ms.
        const auto wire_time = [bytes_per_second](std::size_t n) {
            return std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(static_cast<double>(n) / bytes_per_second));
        };
        // Linux may wake a sleeping thread late by its timer slack, 50 microseconds by default.
        // The setting belongs to the calling thread, so it is made here in the peer.
        if (bytes_per_second > 0)
            (void)::prctl(PR_SET_TIMERSLACK, 1UL);
        // The moment the wire falls idle. It starts at the clock's epoch, so the first request is
        // timed from its arrival.
        Clock::time_point wire_free{};
        std::array<std::uint8_t, 64> in{};
        const std::array<std::uint8_t, 15> reply{};
        std::size_t have = 0;
        for (;;) {
            const ssize_t n = ::read(master, in.data(), in.size());
            if (n <= 0)
                return;
            if (bytes_per_second > 0) {
                // Bytes that find the wire idle start now; bytes that find it busy queue behind
                // what is already on it.
                wire_free = std::max(wire_free, Clock::now()) + wire_time(static_cast<std::size_t>(n));
                std::this_thread::sleep_until(wire_free);
            }
            have += static_cast<std::size_t>(n);
            for (; have >= 10; have -= 10) {
                // Requests are all zeros, so 0xEE in the first byte can only be the stop frame
                // sent after the measurement.
                if (in[0] == 0xEE)
                    return;
                if (bytes_per_second > 0) {
                    // Counted from the planned end of the request and not from now, so a late
                    // wake-up is not added to the reply's time.
                    wire_free += wire_time(reply.size());
                    std::this_thread::sleep_until(wire_free);
                }
                (void)!::write(master, reply.data(), reply.size());
            }
        }
    });
    std::array<std::uint8_t, 10> request{};
    std::array<std::uint8_t, 64> in{};
    std::optional<qm::bench::CallerCpu> cpu(std::in_place, state, "us", 1e6);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        (void)!::write(slave, request.data(), request.size());
        std::size_t got = 0;
        // A terminal read may return only part of the reply, so bytes are counted until all 15 are
        // in.
        while (got < 15) {
            const ssize_t n = ::read(slave, in.data() + got, in.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    if (bytes_per_second > 0 && state.iterations() > 0)
        state.counters["of_wire"] = spent.count() / static_cast<double>(state.iterations()) /
                                    (1000.0 * kRoundTripBytes / bytes_per_second);
    // Ends the caller's count before the stop frame and the join, which are not part of a round
    // trip.
    cpu.reset();
    // The slave stays open until after the join, so no hangup would end the peer's read; this full
    // 10-byte frame does.
    request.fill(0xEE);
    (void)!::write(slave, request.data(), request.size());
    // The peer still uses master until it returns, so both descriptors are closed only after this.
    peer.join();
    ::close(slave);
    ::close(master);
}

void BM_RawPingPongOverPty(benchmark::State& state)
{
    RawPingPongOverPty(state, 0);
}
BENCHMARK(BM_RawPingPongOverPty)->UseRealTime()->MeasureProcessCPUTime();

void BM_RawPingPongOverPacedPty(benchmark::State& state)
{
    RawPingPongOverPty(state, kWireBytesPerSecond);
}
BENCHMARK(BM_RawPingPongOverPacedPty)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
