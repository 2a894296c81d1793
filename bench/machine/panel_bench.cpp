// The control panel's work on the UI thread: a poll tick (posting the state
// read and showing its result; the read itself runs on the link executor)
// and the layer list's refresh over 200 layers. Each should stay well under
// a millisecond.
#include <benchmark/benchmark.h>

#include "bench_support/qt_bench_main.h"
#include "connection_fixture.h"
#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "machine_ui/control_panel.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"

#include <QApplication>

namespace {

// One rig at a time: the constructor points the globals g_ShapeList and g_Selection at this rig's
// own members.
struct PanelRig {
    PanelRig()
        : store(controller), pty(controller, folder.path(), 3), link(connection)
    {
        store.set_setting("MachineName", "bench");
        store.set_hardware_id(240);
        pty.plug();
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        InstallLayerCallbacks(document);
        g_ShapeList = &document;
        g_Selection = &selection;
        panel = std::make_unique<machine::ControlPanel>(link, dialogs, nullptr, false);
    }
    ~PanelRig()
    {
        // The panel goes first, while the link, dialogs, document and selection it works with
        // still exist. The selection is emptied before DeleteAll frees the shapes, so it is never
        // left holding freed ones.
        panel.reset();
        selection.RemoveAllChildren();
        document.DeleteAll();
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        connection.DisconnectController();
    }
    mtest::ComFolder folder;
    sim::SimController controller;
    sim::SimStore store;
    sim::SimPtyPort pty;
    MachineConnection connection;
    machine::MachineLink link;
    machine::PanelDialogs dialogs;
    CShapeList document;
    CSelectShape selection;
    std::unique_ptr<machine::ControlPanel> panel;
};

void BM_PollTickUiShare(benchmark::State& state)
{
    PanelRig rig;
    rig.connection.ScanComPorts();
    if (rig.connection.ConnectControllerPort(3).code != 0) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        rig.panel->UpdateMachineState();
        state.PauseTiming();
        // Waits out the posted read while the clock is stopped. The timed part is then the post
        // above and the event processing below, which takes in the result.
        rig.link.Executor().Drain();
        state.ResumeTiming();
        QApplication::processEvents();
    }
    // Checked once, after the last tick: a poll still in flight means processEvents did not
    // deliver its result.
    if (rig.panel->PollInFlight())
        state.SkipWithError("the result did not arrive");
}
BENCHMARK(BM_PollTickUiShare)->Unit(benchmark::kMicrosecond);

void BM_RefreshLayerList200(benchmark::State& state)
{
    PanelRig rig;
    for (int i = 0; i < 200; ++i) {
        qm::Path path;
        path.AddRectangle({static_cast<float>(i), 0, 1, 1});
        auto* shape = new CShape(path);
        // Gives 200 different greys, from 0x010101 at i = 0 to 0xC8C8C8 at i = 199. The factor
        // stays below 256, so no byte carries into the next and no two shapes share a colour.
        shape->StoreLayerColor(static_cast<qm::COLORREF>(0x010101 * (i + 1)));
        // The document takes the shape over; the rig's destructor frees it through DeleteAll.
        rig.document.AddTail(shape);
    }
    for (auto _ : state)
        rig.panel->RefreshNow();
    state.counters["rows"] = rig.panel->Rows().Count();
}
BENCHMARK(BM_RefreshLayerList200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qm::bench::RunQtBenchmarks(argc, argv); }
