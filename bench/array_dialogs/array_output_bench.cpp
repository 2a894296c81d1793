// Ten changes typed into the array-output dialog over a drawing of 100k
// shapes. Each change shows the new totals at once (change_ms_max, the
// slowest of the ten); the drawing moves once per burst, when the delay
// after the last change runs out (move_ms, moves_per_burst). The bounds
// are taken once, when the dialog opens (open_ms).
#include "array_dialogs/array_output_session.h"
#include "array_dialogs/array_param_dlg.h"
#include "bench_support/peak_memory.h"
#include "bench_support/qt_bench_main.h"
#include "document/tessel_doc.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_ArrayOutputTyping(benchmark::State& state)
{
    CTesselDoc doc;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        qm::Path path;
        path.AddRectangle({static_cast<float>(i % 400), static_cast<float>(-(i / 400)), 0.5f, 0.5f});
        g_ShapeList->AddTail(new CShape(path));
    }
    double changeMax = 0.0, moveMs = 0.0, openMs = 0.0;
    int moves = 0, bursts = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qm::ArrayOutputSession session(*g_ShapeList, *g_Selection, g_UndoHistory, g_ArrayParam,
                                       g_SoftConfig.IfShowArrayBound, 900, 600);
        qm::ui::CArrayParamDlg dialog(session, {});
        dialog.drawingWidth = session.Bounds().width;
        dialog.drawingHeight = session.Bounds().height;
        dialog.show();
        openMs = std::max(openMs, static_cast<double>(clock.nsecsElapsed()) * 1e-6);
        double burst = 0.0;
        for (int change = 0; change < 10; ++change) {
            auto* edit = dialog.Control<QLineEdit>(change % 2 == 0 ? 1114 : 1019);
            clock.restart();
            edit->setText(QString::number(change % 2 == 0 ? 2 + change / 2 : change));
            const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
            changeMax = std::max(changeMax, ms);
            burst += ms;
        }
        clock.restart();
        dialog.FlushMove(); // the delay after the last change ran out
        const double move = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        moveMs = std::max(moveMs, move);
        state.SetIterationTime((burst + move) * 1e-3);
        moves += session.Moves();
        ++bursts;
        dialog.done(0);
        g_UndoHistory.Undo(); // the drawing back where it was, for the next burst
        g_UndoHistory.Clear();
    }
    state.counters["change_ms_max"] = changeMax;
    state.counters["move_ms"] = moveMs;
    state.counters["open_ms"] = openMs;
    state.counters["moves_per_burst"] = static_cast<double>(moves) / std::max(bursts, 1);
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
    g_ShapeList->DeleteAll();
}
BENCHMARK(BM_ArrayOutputTyping)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qm::bench::RunQtBenchmarks(argc, argv); }
