// Block transfers of 1 MiB over TCP loopback against the simulated
// controller, in bytes per second, beside a raw ping-pong of the same frame
// sizes (2014 bytes out and 14 back per download block, 12 out and 2018 back
// per upload block). Also a 64 KiB download with the simulator pacing its
// answers at the wire rate of 38400 baud 8E1, which must reach 97% of the
// wire's payload rate.
// CPU times are the whole process's (caller, simulator or peer threads);
// the simulator keeps no copy of the requests or the downloads it took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "link_seams.h"
#include "caller_cpu.h"
#include "platform/tcp_socket.h"
#include "sim_controller.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kBlocksPerMiB = 525; // 524 of 2000 and one of 576
constexpr double kWireBytesPerSecond = 38400.0 / 11.0; // start, 8 data, parity, stop
// Payload rate of a download on that wire: 2000 of every 2028 bytes.
constexpr double kWirePayloadRate = kWireBytesPerSecond * 2000.0 / 2028.0;

struct SimLink {
    sim::SimController controller{{.log_request_bytes = false}};
    sim::SimStore store{controller};
    sim::SimTcpServer server{controller};
    ControllerHandle handle = nullptr;

    bool open()
    {
        store.set_keep_commits(false);
        zentrac::seams::set_tcp_port(server.port());
        return QMXOpenEth("127.0.0.1", &handle) == 0;
    }
    ~SimLink()
    {
        if (handle != nullptr)
            QMXClose(handle);
        server.stop();
    }
};

void BM_DownloadOneMiB(benchmark::State& state)
{
    SimLink link;
    if (!link.open()) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    const std::vector<std::uint8_t> program(kMiB, 0x5A);
    qm::bench::CallerCpu cpu(state, "ms", 1e3);
    for (auto _ : state) {
        if (QMXDownMemBinProgram(link.handle, program.data(), kMiB, "job1") != 0) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
    state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(state.iterations() * (kBlocksPerMiB + 1)),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DownloadOneMiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_UploadOneMiB(benchmark::State& state)
{
    SimLink link;
    if (!link.open()) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    link.store.add_program("job1", sim::Bytes(kMiB, 0xA5));
    std::vector<std::uint8_t> buffer(kMiB);
    qm::bench::CallerCpu cpu(state, "ms", 1e3);
    for (auto _ : state) {
        std::uint32_t size = 0;
        if (QMXUpProgramToMem(link.handle, buffer.data(), kMiB, "job1", &size) != 0 || size != kMiB) {
            state.SkipWithError("upload failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_UploadOneMiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The floor: 525 round trips of out_size bytes answered by back_size bytes,
// with no framing, parsing or checking, per MiB moved.
void BM_RawBlockPingPong(benchmark::State& state)
{
    const auto out_size = static_cast<std::size_t>(state.range(0));
    const auto back_size = static_cast<std::size_t>(state.range(1));
    std::uint16_t port = 0;
    qm::UniqueFd listener = qm::tcp_listen("127.0.0.1", 0, port);
    std::thread peer([&] {
        qm::UniqueFd conn = qm::tcp_accept(listener.get());
        qm::set_no_delay(conn.get());
        const std::vector<std::uint8_t> reply(back_size, 0x11);
        std::vector<std::uint8_t> in(8192);
        std::size_t have = 0;
        for (;;) {
            long n = qm::recv_some(conn.get(), in.data(), in.size());
            if (n <= 0)
                return;
            for (have += static_cast<std::size_t>(n); have >= out_size; have -= out_size)
                qm::send_all(conn.get(), reply.data(), reply.size());
        }
    });
    qm::UniqueFd client;
    qm::tcp_connect("127.0.0.1", port, std::chrono::seconds(5), client);
    qm::set_no_delay(client.get());
    const std::vector<std::uint8_t> request(out_size, 0x22);
    std::vector<std::uint8_t> in(8192);
    std::optional<qm::bench::CallerCpu> cpu(std::in_place, state, "ms", 1e3);
    for (auto _ : state) {
        for (std::size_t block = 0; block < kBlocksPerMiB; ++block) {
            qm::send_all(client.get(), request.data(), request.size());
            for (std::size_t got = 0; got < back_size;) {
                long n = qm::recv_some(client.get(), in.data(), in.size());
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMiB));
    cpu.reset();
    client.reset();
    peer.join();
}
BENCHMARK(BM_RawBlockPingPong)->Args({2014, 14})->Args({12, 2018})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// 64 KiB at the wire rate: the library must add next to nothing per block,
// and no reply may time out.
void BM_PacedDownload64KiB(benchmark::State& state)
{
    SimLink link;
    link.store.set_pace(kWireBytesPerSecond);
    if (!link.open()) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    const std::vector<std::uint8_t> program(64 * 1024, 0x3C);
    double elapsed = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (QMXDownMemBinProgram(link.handle, program.data(), static_cast<std::uint32_t>(program.size()), "job1") != 0) {
            state.SkipWithError("paced download failed (a reply timed out?)");
            return;
        }
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(program.size());
    const double of_wire = bytes / elapsed / kWirePayloadRate;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["wire_payload_B/s"] = kWirePayloadRate;
    state.counters["of_wire_rate"] = of_wire;
    if (of_wire < 0.97)
        state.SkipWithError("below 97% of the wire's payload rate");
}
BENCHMARK(BM_PacedDownload64KiB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
