// Round trips of QMXGetState over TCP loopback against the simulated
// controller, beside a raw socket ping-pong of the same frame sizes (10 bytes
// out, 15 back): the difference is what the library adds. Also the parser
// and the checksum on their own.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <thread>

#include "caller_cpu.h"
#include "link_seams.h"
#include "modbus_crc.h"
#include "modbus_engine.h"
#include "platform/tcp_socket.h"
#include "sim_controller.h"
#include "sim_frame.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace {

// Sets a state query made through the library beside a bare socket exchange, then times the frame
// parser and the checksum with no link involved. In both TCP benchmarks the calling thread sends a
// request and waits for its answer, while another thread plays the other end. The parser benchmark
// feeds a prebuilt stream to an engine whose host discards what it is given.
void BM_GetStateOverTcp(benchmark::State& state)
{
    sim::SimController controller{{.log_request_bytes = false}};
    sim::SimTcpServer server(controller);
    // QMXOpenEth is given an address without a port, so the server's port has to be set before the
    // open.
    zentrac::seams::set_tcp_port(server.port());
    ControllerHandle handle = nullptr;
    if (QMXOpenEth("127.0.0.1", &handle) != 0) {
        state.SkipWithError("cannot open the simulated controller");
        return;
    }
    unsigned char s = 0;
    // Created after the open, so the cost of connecting stays out of the caller's figures.
    qm::bench::CallerCpu cpu(state, "us", 1e6);
    for (auto _ : state) {
        if (QMXGetState(handle, &s) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
    QMXClose(handle);
    server.stop();
}
// The caller spends much of a round trip blocked, so real time drives the measurement.
BENCHMARK(BM_GetStateOverTcp)->UseRealTime()->MeasureProcessCPUTime();

// The floor: a peer that answers every 10 bytes with 15, no framing at all.
void BM_RawPingPongOverTcp(benchmark::State& state)
{
    std::uint16_t port = 0;
    // Port 0 lets the system pick a free port; the number comes back in port, which the client
    // connects to below.
    qm::UniqueFd listener = qm::tcp_listen("127.0.0.1", 0, port);
    std::thread peer([&] {
        qm::UniqueFd conn = qm::tcp_accept(listener.get());
        qm::set_no_delay(conn.get());
        // One data byte on top of a 14-byte empty reply makes the 15 bytes the client waits for.
        const auto reply = sim::encode_reply(1000, 0, 0, sim::Bytes{1});
        std::array<std::uint8_t, 64> in{};
        std::size_t have = 0;
        for (;;) {
            // New bytes go after the have bytes left over. At most 9 remain after the loop below,
            // so at least 55 of the 64 are free.
            long n = qm::recv_some(conn.get(), in.data() + have, in.size() - have);
            if (n <= 0)
                return;
            have += static_cast<std::size_t>(n);
            // A read may hold part of a request or several: 25 bytes give two replies and leave 5
            // to count towards the next.
            for (; have >= 10; have -= 10)
                qm::send_all(conn.get(), reply.data(), reply.size());
        }
    });
    qm::UniqueFd client;
    qm::tcp_connect("127.0.0.1", port, std::chrono::seconds(5), client);
    qm::set_no_delay(client.get());
    const auto request = sim::from_hex("08 46 06 00 E8 03 01 00 A2 3F");
    std::array<std::uint8_t, 64> in{};
    std::optional<qm::bench::CallerCpu> cpu(std::in_place, state, "us", 1e6);
    for (auto _ : state) {
        qm::send_all(client.get(), request.data(), request.size());
        std::size_t got = 0;
        // TCP keeps no message boundaries, so a reply may arrive as 8 bytes and then 7.
        while (got < 15) {
            long n = qm::recv_some(client.get(), in.data() + got, in.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        benchmark::DoNotOptimize(in);
    }
    state.SetItemsProcessed(state.iterations());
    // The order matters: the CPU count ends before the teardown, then closing the client ends the
    // peer's receive loop, and only then can the join return.
    cpu.reset();
    client.reset();
    peer.join();
}
BENCHMARK(BM_RawPingPongOverTcp)->UseRealTime()->MeasureProcessCPUTime();

class NullHost final : public zentrac::EngineHost {
public:
    int send_frame(std::span<const std::uint8_t>) override { return 0; }
    std::uint32_t now_ms() override { return 0; }
    void on_controller_message(std::span<const std::uint8_t>) override {}
};

void BM_FeedMixedStream(benchmark::State& state)
{
    sim::Bytes stream;
    // Each pass adds a 2014-byte and a 15-byte frame, 405,800 bytes in all. The stream ends on a
    // frame boundary, so it can be fed again to the same engine.
    for (int i = 0; i < 200; ++i) {
        auto reply = sim::encode_reply(1000, static_cast<std::uint16_t>(i), 0, sim::Bytes(2000, 0x5A));
        stream.insert(stream.end(), reply.begin(), reply.end());
        auto small = sim::encode_reply(1412, static_cast<std::uint16_t>(i), 0, sim::Bytes{3});
        stream.insert(stream.end(), small.begin(), small.end());
    }
    NullHost host;
    zentrac::ModbusEngine engine(host);
    for (auto _ : state)
        engine.feed(stream);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_FeedMixedStream);

void BM_Crc16(benchmark::State& state)
{
    sim::Bytes frame(128, 0xA5);
    // Without DoNotOptimize the compiler could drop a checksum nobody uses.
    for (auto _ : state)
        benchmark::DoNotOptimize(zentrac::ModbusCrc16(frame));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_Crc16);

} // namespace
