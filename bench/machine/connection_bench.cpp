// Auto-connect and the device search over paced terminals: one controller
// behind COM6 and five mute ports before it. The cost should stay near the
// probe time-outs' sum (5 x 300 ms) plus one connection's exchanges.
#include <benchmark/benchmark.h>

#include "connection_fixture.h"

namespace {

constexpr double kWireRate = 3491; // bytes per second at 38400 8E1

struct Rig {
    Rig()
        : store(controller), pty(controller, folder.path(), 6, sim::SimPtyPort::Options{kWireRate})
    {
        store.set_setting("MachineName", "bench");
        store.set_hardware_id(240);
        pty.plug();
        for (int port = 1; port <= 5; ++port)
            mutes.push_back(std::make_unique<mtest::MutePort>(folder, port));
    }
    mtest::ComFolder folder;
    sim::SimController controller;
    sim::SimStore store;
    sim::SimPtyPort pty;
    std::vector<std::unique_ptr<mtest::MutePort>> mutes;
};

void BM_AutoConnect(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        // No remembered port: every mute port is probed first.
        auto connection = std::make_unique<MachineConnection>();
        state.ResumeTiming();
        if (connection->AutoConnectController().code != 0)
            state.SkipWithError("no connection");
        state.PauseTiming();
        connection->DisconnectController();
        connection.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoConnect)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_FindDevices(benchmark::State& state)
{
    Rig rig;
    MachineConnection connection;
    for (auto _ : state) {
        if (connection.FindDevices().code != 0)
            state.SkipWithError("no connection");
        state.PauseTiming();
        connection.DisconnectController();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindDevices)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

