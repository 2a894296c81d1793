// Saving and reopening a project of 100k shapes (20 points each), and
// importing a generated PLT file into shapes; the PLT argument is its size
// in MB. Reports peak memory.
#include "bench_support/generated_plt.h"
#include "bench_support/peak_memory.h"
#include "convert/import_file.h"
#include "document/tessel_doc.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path TempPath(const std::string& name)
{
    // The process id separates runs, the name separates the benchmarks within one run.
    return fs::temp_directory_path() / ("document_bench_" + std::to_string(::getpid()) + "_" + name);
}

// Closed 20-point outlines in rows, on 16 colours.
void FillDrawing(CShapeList& list, int count)
{
    for (int i = 0; i < count; ++i) {
        // 300 outlines a row, 3 units apart, rows going down: shape 301 starts at (3, -3). The
        // division for y is done in integers, so a whole row shares one y.
        const float x = static_cast<float>(i % 300) * 3.0f;
        const float y = -static_cast<float>(i / 300) * 3.0f;
        std::vector<qm::PointF> points;
        // Four rows of five points, 0.5 apart: point 7 lies at (x + 1, y - 0.5). An outline spans
        // 2 by 1.5 units and so stays clear of its neighbours.
        for (int k = 0; k < 20; ++k)
            points.push_back({x + static_cast<float>(k % 5) * 0.5f, y - static_cast<float>(k / 5) * 0.5f});
        qm::Path path;
        path.AddLines(points);
        path.CloseFigure();
        auto* shape = new CShape(path);
        // The top byte steps by 0x10 from 0x000040 to 0xF00040, giving 16 distinct colours.
        shape->StoreLayerColor(static_cast<qm::COLORREF>(0x100000 * (i % 16) + 0x40));
        list.AddTail(shape);
    }
}

void BM_SaveProject(benchmark::State& state)
{
    CTesselDoc doc;
    FillDrawing(doc.Shapes(), static_cast<int>(state.range(0)));
    const fs::path path = TempPath("save.xj");
    for (auto _ : state) {
        if (!doc.OnSaveDocument(path))
            state.SkipWithError("save failed");
    }
    // The size is taken from the file on disk, so this has to come before the remove.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
    fs::remove(path);
}

void BM_OpenProject(benchmark::State& state)
{
    const fs::path path = TempPath("open.xj");
    {
        // The scope ends the writing document before the reading one is made, which therefore
        // starts empty.
        CTesselDoc doc;
        FillDrawing(doc.Shapes(), static_cast<int>(state.range(0)));
        doc.OnSaveDocument(path);
    }
    CTesselDoc doc;
    // One document serves all passes, so each open after the first meets the drawing of the one
    // before.
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path))
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
    doc.OnNewDocument();
    fs::remove(path);
}

// About 10 bytes a pen move, pens changing every 1000 moves.
void BM_ImportPlt(benchmark::State& state)
{
    const fs::path path = TempPath("import.plt");
    qm::bench::WriteGeneratedPlt(path, static_cast<std::size_t>(state.range(0)) << 20);
    std::size_t shapes = 0;
    for (auto _ : state) {
        // A new list for each pass, so the count is that of one import and not a running sum.
        CShapeList list;
        ReadImportFile(path, list);
        shapes = list.GetCount();
        // Deleting the shapes stays out of the import time; the count is taken before it.
        state.PauseTiming();
        list.DeleteAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
    fs::remove(path);
}

// Wall time, because waiting for the disk would not show in CPU time.
BENCHMARK(BM_SaveProject)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenProject)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportPlt)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
