// Block transfers of 1 MiB over a pseudo-terminal against the simulated
// controller behind COM7, beside a raw ping-pong of the same frame sizes on
// a bare terminal pair; and a 64 KiB download on a terminal paced at the
// wire rate of 38400 8E1 in both directions, which must reach 97% of the
// wire's payload rate.
// CPU times are the whole process's (caller, simulator or peer threads);
// the simulator keeps no copy of the requests or the downloads it took.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "bench_terminals.h"
#include "caller_cpu.h"
#include "sim_controller.h"
#include "sim_pty.h"
#include "sim_store.h"
#include "zentrac/zentrac.h"

namespace {

// Moves program blocks between the library and a simulated controller over a pseudo-terminal, and
// sets them beside a bare exchange of equal frame sizes. PtyLink builds the folder, simulator,
// device and handle in that order, and a null handle tells a benchmark that some step failed. The
// raw benchmark does without it and runs a peer thread on a terminal pair. The paced download is
// also a check: it reports an error when the rate falls too low.
constexpr int kPort = 7;
constexpr std::size_t kMiB = 1 << 20;
// 1,048,576 bytes are 524 blocks of 2000 and a last one of 576.
constexpr std::size_t kBlocksPerMiB = 525;
constexpr double kWireBytesPerSecond = 38400.0 / 11.0;
// A full block costs 2014 bytes out and 14 back, 2028 in all, so about 3442.7 payload bytes a
// second remain.
constexpr double kWirePayloadRate = kWireBytesPerSecond * 2000.0 / 2028.0;

// The simulator with its stores behind COM7 of a fresh COM folder.
struct PtyLink {
    // Does not report failure itself: a missing folder, a failed plug or a failed open leaves
    // handle null, which callers must test before use.
    explicit PtyLink(double bytes_per_second = 0)
    {
        store.set_keep_commits(false);
        if (!folder.ok())
            return;
        device = std::make_unique<sim::SimPtyPort>(controller, folder.path(), kPort,
                                                   sim::SimPtyPort::Options{bytes_per_second});
        if (device->plug())
            QMXOpenCom(kPort, &handle);
    }
    // Closes the handle while the terminal is still there, then drops the device. The store, the
    // controller and the folder follow, in reverse order of declaration.
    ~PtyLink()
    {
        if (handle != nullptr)
            QMXClose(handle);
        device.reset();
    }

    // Must stay the first member, so that the directory is removed only after the device using it
    // is gone.
    qm::bench::BenchComFolder folder;
    sim::SimController controller{{.log_request_bytes = false}};
    sim::SimStore store{controller};
    // A pointer because the device is built only once the folder is known to exist.
    std::unique_ptr<sim::SimPtyPort> device;
    ControllerHandle handle = nullptr;
};

void BM_DownloadOneMiBOverPty(benchmark::State& state)
{
    PtyLink link;
    if (link.handle == nullptr) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    const std::vector<std::uint8_t> program(kMiB, 0x5A);
    // Starts after the link is open and the program is filled, so neither counts as transfer cost.
    qm::bench::CallerCpu cpu(state, "ms", 1e3);
    for (auto _ : state) {
        if (QMXDownMemBinProgram(link.handle, program.data(), kMiB, "job1") != 0) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_DownloadOneMiBOverPty)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_UploadOneMiBOverPty(benchmark::State& state)
{
    PtyLink link;
    if (link.handle == nullptr) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    // The program has to be in the store before the first upload asks for it by name.
    link.store.add_program("job1", sim::Bytes(kMiB, 0xA5));
    std::vector<std::uint8_t> buffer(kMiB);
    qm::bench::CallerCpu cpu(state, "ms", 1e3);
    for (auto _ : state) {
        std::uint32_t size = 0;
        // The size is checked as well, so a short upload that reports success still fails the run.
        if (QMXUpProgramToMem(link.handle, buffer.data(), kMiB, "job1", &size) != 0 || size != kMiB) {
            state.SkipWithError("upload failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_UploadOneMiBOverPty)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The floor: 525 round trips of out_size bytes answered by back_size bytes
// on a raw terminal pair, per MiB moved.
void BM_RawBlockPingPongOverPty(benchmark::State& state)
{
    // The sizes come from the Args pairs at the registration: 2014 and 14 stand for a download
    // block, 12 and 2018 for an upload block.
    const auto out_size = static_cast<std::size_t>(state.range(0));
    const auto back_size = static_cast<std::size_t>(state.range(1));
    int master = -1;
    int slave = -1;
    if (!qm::bench::OpenRawPtyPair(master, slave)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // Captures the locals by reference, so the thread has to be joined before this function
    // returns.
    std::thread peer([&] {
        std::vector<std::uint8_t> in(8192);
        const std::vector<std::uint8_t> reply(back_size, 0x11);
        std::size_t have = 0;
        for (;;) {
            const ssize_t n = ::read(master, in.data(), in.size());
            if (n <= 0)
                return;
            // Requests are filled with 0x22, and the client sends nothing new until it has the
            // whole reply, so the stop byte comes first in its own read.
            if (in[0] == 0xEE)
                return;
            // Only the count matters, so each read overwrites the buffer. A 2014-byte request that
            // arrives as 1500 and 514 bytes is answered after the second read.
            for (have += static_cast<std::size_t>(n); have >= out_size; have -= out_size)
                (void)!::write(master, reply.data(), reply.size());
        }
    });
    const std::vector<std::uint8_t> request(out_size, 0x22);
    std::vector<std::uint8_t> in(8192);
    std::optional<qm::bench::CallerCpu> cpu(std::in_place, state, "ms", 1e3);
    for (auto _ : state) {
        // One iteration stands for 1 MiB of payload. The bytes really moved differ, as they
        // include the room that frames would take.
        for (std::size_t block = 0; block < kBlocksPerMiB; ++block) {
            (void)!::write(slave, request.data(), request.size());
            for (std::size_t got = 0; got < back_size;) {
                const ssize_t n = ::read(slave, in.data(), in.size());
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
    cpu.reset();
    // A single byte is enough, as the peer tests it before counting. The slave is still open here,
    // so nothing else would end the peer's read.
    const std::uint8_t stop = 0xEE;
    (void)!::write(slave, &stop, 1);
    peer.join();
    ::close(slave);
    ::close(master);
}
BENCHMARK(BM_RawBlockPingPongOverPty)->Args({2014, 14})->Args({12, 2018})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PacedDownload64KiBOverPty(benchmark::State& state)
{
    PtyLink link(kWireBytesPerSecond);
    if (link.handle == nullptr) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    const std::vector<std::uint8_t> program(64 * 1024, 0x3C);
    double elapsed = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (QMXDownMemBinProgram(link.handle, program.data(), static_cast<std::uint32_t>(program.size()), "job1") != 0) {
            state.SkipWithError("paced download failed (a reply timed out?)");
            // Returning here also keeps the rate below from being worked out with no time
            // measured.
            return;
        }
        // Only the download call is timed, in seconds, to match the rate in bytes per second.
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(program.size());
    // 64 KiB at the full payload rate takes about 19.0 s, so the 97% limit allows about 19.6 s.
    const double of_wire = bytes / elapsed / kWirePayloadRate;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["of_wire_rate"] = of_wire;
    if (of_wire < 0.97)
        state.SkipWithError("below 97% of the wire's payload rate");
}
// A single iteration, since one download already lasts some 19 seconds.
BENCHMARK(BM_PacedDownload64KiBOverPty)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
