// QMXVectMoveMultiLine2 with 4000 points of two axes against the simulated
// machine, in points per second: over TCP loopback, over a pseudo-terminal
// and over one paced at the wire rate of 38400 8E1, where it should come
// close to the wire's 287 points/s. Beside it, a raw ping-pong of the same
// frame sizes (24 pieces of 166 points and one of 16, each answered by 14
// bytes) with no framing, parsing or checking.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench_terminals.h"
#include "link_seams.h"
#include "platform/tcp_socket.h"
#include "sim_controller.h"
#include "sim_machine.h"
#include "sim_pty.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace {

constexpr std::size_t kPoints = 4000;
constexpr std::size_t kPiece = 166;
constexpr std::size_t kReplyFrame = 14;
constexpr double kWireBytesPerSecond = 38400.0 / 11.0; // start, 8 data, parity, stop
constexpr int kPort = 7;

// The request frame of a piece of n points: address, function, message
// (10 bytes of head, a speed and two coordinates a point), checksum.
std::size_t piece_frame(std::size_t n)
{
    return 2 + 10 + 12 * n + 2;
}

std::vector<std::size_t> piece_frames()
{
    std::vector<std::size_t> frames;
    for (std::size_t done = 0; done < kPoints; done += kPiece)
        frames.push_back(piece_frame(std::min(kPiece, kPoints - done)));
    return frames;
}

double wire_points_per_second()
{
    double bytes = 0;
    for (std::size_t f : piece_frames())
        bytes += static_cast<double>(f + kReplyFrame);
    return static_cast<double>(kPoints) * kWireBytesPerSecond / bytes;
}

struct Path {
    std::vector<double> points;
    std::vector<double> speeds;
    Path()
    {
        for (std::size_t i = 0; i < kPoints; ++i) {
            points.push_back(static_cast<double>(i % 500) * 0.25);
            points.push_back(static_cast<double>(i / 500) * 0.5);
            speeds.push_back(50.0);
        }
    }
};

// The machine's buffer is emptied between runs so it never fills.
void run_moves(benchmark::State& state, ControllerHandle handle, sim::SimMachine& machine, bool paced)
{
    const Path path;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (QMXVectMoveMultiLine2(handle, 0, 1, kPoints, path.points.data(), path.speeds.data(), 0) != 0) {
            state.SkipWithError("vector move failed");
            return;
        }
        state.PauseTiming();
        machine.update([](sim::MachineState& m) { m.vector.queue.clear(); });
        state.ResumeTiming();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPoints), benchmark::Counter::kIsRate);
    if (paced)
        state.counters["wire_points/s"] = wire_points_per_second();
    if (paced && spent.count() > 0)
        state.counters["of_wire"] =
            static_cast<double>(state.iterations() * kPoints) / spent.count() / wire_points_per_second();
}

void BM_VectorMoveOverTcp(benchmark::State& state)
{
    sim::SimController controller;
    sim::SimMachine machine(controller);
    sim::SimTcpServer server(controller);
    zentrac::seams::set_tcp_port(server.port());
    ControllerHandle handle = nullptr;
    if (QMXOpenEth("127.0.0.1", &handle) != 0) {
        state.SkipWithError("cannot open the simulated controller");
    } else {
        run_moves(state, handle, machine, false);
        QMXClose(handle);
    }
    server.stop();
    zentrac::seams::reset();
}
BENCHMARK(BM_VectorMoveOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void VectorMoveOverPty(benchmark::State& state, double bytes_per_second)
{
    const qm::bench::BenchComFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no COM folder");
        return;
    }
    sim::SimController controller;
    sim::SimMachine machine(controller);
    sim::SimPtyPort device(controller, folder.path(), kPort, {bytes_per_second});
    ControllerHandle handle = nullptr;
    if (!device.plug() || QMXOpenCom(kPort, &handle) != 0) {
        state.SkipWithError("cannot open the simulated controller");
    } else {
        run_moves(state, handle, machine, bytes_per_second > 0);
        QMXClose(handle);
    }
    device.unplug();
}

void BM_VectorMoveOverPty(benchmark::State& state)
{
    VectorMoveOverPty(state, 0);
}
BENCHMARK(BM_VectorMoveOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VectorMoveOverPacedPty(benchmark::State& state)
{
    VectorMoveOverPty(state, kWireBytesPerSecond);
}
BENCHMARK(BM_VectorMoveOverPacedPty)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The floor over a pair of descriptors: each piece's frame size out, 14
// bytes back, for all 4000 points.
// Closes client at the end.
void raw_ping_pong(benchmark::State& state, int client, int peer_fd)
{
    const std::vector<std::size_t> frames = piece_frames();
    std::thread peer([&] {
        const std::vector<std::uint8_t> reply(kReplyFrame, 0x11);
        std::vector<std::uint8_t> in(8192);
        std::size_t have = 0;
        std::size_t next = 0;
        for (;;) {
            const ssize_t n = ::read(peer_fd, in.data(), in.size());
            if (n <= 0)
                return;
            for (have += static_cast<std::size_t>(n); have >= frames[next]; next = (next + 1) % frames.size()) {
                have -= frames[next];
                (void)!::write(peer_fd, reply.data(), reply.size());
            }
        }
    });
    const std::vector<std::uint8_t> request(piece_frame(kPiece), 0x22);
    std::vector<std::uint8_t> in(64);
    for (auto _ : state) {
        for (std::size_t f : frames) {
            (void)!::write(client, request.data(), f);
            for (std::size_t got = 0; got < kReplyFrame;) {
                const ssize_t n = ::read(client, in.data(), in.size());
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
        }
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPoints), benchmark::Counter::kIsRate);
    // The peer sees the end of the stream (or the terminal hang up).
    qm::shutdown_both(client);
    ::close(client);
    peer.join();
}

void BM_RawVectorPingPongOverTcp(benchmark::State& state)
{
    std::uint16_t port = 0;
    qm::UniqueFd listener = qm::tcp_listen("127.0.0.1", 0, port);
    qm::UniqueFd client;
    qm::tcp_connect("127.0.0.1", port, std::chrono::seconds(5), client);
    qm::UniqueFd server = qm::tcp_accept(listener.get());
    if (client.get() < 0 || server.get() < 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    qm::set_no_delay(client.get());
    qm::set_no_delay(server.get());
    raw_ping_pong(state, client.release(), server.get());
}
BENCHMARK(BM_RawVectorPingPongOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawVectorPingPongOverPty(benchmark::State& state)
{
    int master = -1;
    int slave = -1;
    if (!qm::bench::OpenRawPtyPair(master, slave)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    raw_ping_pong(state, slave, master);
    ::close(master);
}
BENCHMARK(BM_RawVectorPingPongOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
