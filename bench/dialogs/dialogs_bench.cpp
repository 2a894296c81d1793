// The open dialog's preview of a generated PLT file of 50 MB (read and drawn
// into the pane's picture, as the loader thread does) and the set-orders
// commit of 20k shapes in 200 layers, beside emptying and refilling the list.
#include "bench_support/generated_plt.h"
#include "bench_support/peak_memory.h"
#include "dialogs/preview_wnd.h"
#include "preview/preview_load.h"
#include "set_orders/set_orders_session.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_PreviewPlt(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time off each other's file.
    const fs::path path = fs::temp_directory_path() / ("qm-preview-bench-" + std::to_string(::getpid()) + ".plt");
    qm::bench::WriteGeneratedPlt(path, static_cast<std::size_t>(state.range(0)) << 20);
    const qm::PreviewReaders readers = qm::DefaultPreviewReaders();
    std::size_t shapes = 0;
    for (auto _ : state) {
        // Reading, drawing and the release of the result at the end of the pass all count in the
        // time; a load without shapes draws nothing and leaves the counter as it was.
        qm::PreviewResult result = qm::LoadPreview(path, readers);
        if (result.shapes) {
            shapes = result.shapes->List().GetCount();
            const QImage picture = qm::ui::RenderPreview(result.shapes->List(), result.bounds, QSize(423, 315));
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
    fs::remove(path);
}

// Closing the open dialog while the 50 MB preview is being drawn: the time
// from the stop request until the render has given up (the load's own time
// is a counter).
void BM_PreviewRenderStop(benchmark::State& state)
{
    const fs::path path = fs::temp_directory_path() / ("qm-preview-stop-" + std::to_string(::getpid()) + ".plt");
    qm::bench::WriteGeneratedPlt(path, static_cast<std::size_t>(state.range(0)) << 20);
    const auto loadStart = std::chrono::steady_clock::now();
    const qm::PreviewResult result = qm::LoadPreview(path, qm::DefaultPreviewReaders());
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    // The loop below draws only from the loaded result, so the file can go now, ahead of the early
    // return as well.
    fs::remove(path);
    if (!result.shapes) {
        state.SkipWithError("the generated file gave no shapes");
        return;
    }
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        // The thread holds stop and result by reference, so it has to be joined before the pass
        // ends and stop goes out of scope.
        std::thread render([&] {
            benchmark::DoNotOptimize(qm::ui::RenderPreview(result.shapes->List(), result.bounds, QSize(423, 315),
                                                           [&] { return stop.load(); }));
        });
        // Gives the render time to get well into its drawing; the wait itself stays out of the
        // figure.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Read before the flag is set, so the figure spans the wait until the render next polls
        // it, its return and the end of the thread.
        const auto asked = std::chrono::steady_clock::now();
        stop = true;
        render.join();
        // In seconds, as the library expects; UseManualTime at the registration makes this the
        // reported time.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
    state.counters["load_ms"] = loadMs;
}

// Owns its shapes through the list and deletes them with it. Neighbouring shapes lie in different
// layers: with 200 layers, shape 199 gets colour 200 and shape 200 starts again at colour 1, so
// 20,000 shapes make 100 per layer.
struct Document {
    explicit Document(int shapes, int layers)
    {
        for (int i = 0; i < shapes; ++i) {
            auto* shape = new CShape;
            shape->StoreLayerColor(static_cast<qm::COLORREF>(i % layers + 1));
            list.AddTail(shape);
        }
        for (int l = 0; l < layers; ++l)
            colours.push_back(static_cast<qm::COLORREF>(l + 1));
    }
    ~Document() { list.DeleteAll(); }
    CShapeList list;
    std::vector<qm::COLORREF> colours;
};

void BM_SetOrdersCommit(benchmark::State& state)
{
    // Built once for all passes, so each commit starts from the order the one before it left.
    Document doc(static_cast<int>(state.range(0)), 200);
    for (auto _ : state) {
        qm::SetOrdersSession session;
        session.Open(doc.list, doc.colours);
        // Turns round the pending items of each position, so that the commit has a changed order
        // to apply.
        for (int p = 0; p < session.PositionCount(); ++p)
            qm::ReverseItems(session.At(p).pending);
        qm::ApplyOrder(doc.list, session.CommitOrder(doc.list));
    }
}

void BM_RemoveAllAddTailList(benchmark::State& state)
{
    Document doc(static_cast<int>(state.range(0)), 200);
    for (auto _ : state) {
        CShapeList rebuilt;
        // GetPrev moves p on to the shape before, which is why the loop has no step of its own;
        // walking from the tail gives the reversed order.
        for (POSITION p = doc.list.GetTailPosition(); p != nullptr;)
            rebuilt.AddTail(CShapeList::GetPrev(p));
        // RemoveAll and not DeleteAll: the same shapes are held by rebuilt and go straight back
        // into the list.
        doc.list.RemoveAll();
        doc.list.AddTailList(&rebuilt);
    }
}

} // namespace

BENCHMARK(BM_PreviewPlt)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PreviewRenderStop)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SetOrdersCommit)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAllAddTailList)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
