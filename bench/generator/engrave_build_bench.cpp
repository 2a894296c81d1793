// Building engrave and grade-engrave programs: a 4000 x 4000 pixel halftone
// on an engrave layer, and a 200 x 200 mm grade fill of block-letter
// outlines through the work-path builder and the path library.
//
// Reported per build: the records written and their size, the size of the
// path library's scan-line result, the peak heap inside the library's engrave
// call (its own working images included), and the peak heap of the build
// outside that call (counted by this program's allocation operators, which
// the library shares). The builder holds at most one copy of the scan lines
// beside the library's result, so its peak stays within about twice the sum
// of the records and that result (peak_vs_bound at most about 1).
#include "bench_support/peak_memory.h"
#include "builder/single_head_builder.h"
#include "builder/tressle_calls.h"
#include "builder/work_program.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "worker/job_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};
std::size_t g_resultBytes = 0;  // live-heap growth over the last library engrave call
std::size_t g_libraryPeak = 0;  // heap peak inside it, above its start

void* CountedAlloc(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t live = g_liveBytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void CountedFree(void* p)
{
    if (p == nullptr)
        return;
    g_liveBytes.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

double Mb(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs one library call and keeps its working memory out of the build's
// peak: noted apart, with the growth that stays (the result).
template <typename Call>
PathObject* Measured(Call call)
{
    const std::size_t before = g_liveBytes.load();
    const std::size_t peakBefore = g_peakBytes.load();
    g_peakBytes = before;
    PathObject* r = call();
    const std::size_t after = g_liveBytes.load();
    g_resultBytes = after - before;
    g_libraryPeak = g_peakBytes.load() - before;
    g_peakBytes = std::max(peakBefore, after);
    return r;
}

PathObject* MeasuredImageEngrave(EngraveImage image, std::int32_t doubleDir, std::int32_t engraveDir,
                                 double lineStep, double levelStep, double reverseOffset)
{
    return Measured(
        [&] { return ImageObjectEngrave(image, doubleDir, engraveDir, lineStep, levelStep, reverseOffset); });
}

PathObject* MeasuredVectorEngrave(PathObject* ring, std::int32_t doubleDir, std::int32_t engraveDir,
                                  double lineStep, double levelStep, double reverseOffset)
{
    return Measured(
        [&] { return VectorObjectEngrave(ring, doubleDir, engraveDir, lineStep, levelStep, reverseOffset); });
}

const TressleCalls kMeasuredCalls{&ObjectPathOptimize, &MeasuredImageEngrave, &MeasuredVectorEngrave,
                                  &VectorObjectHiPoint, &ObjectReleaseData};

void Report(benchmark::State& state, std::size_t records, std::size_t peak)
{
    const std::size_t recordBytes = records * 36;
    state.counters["records"] = static_cast<double>(records);
    state.counters["records_MB"] = Mb(recordBytes);
    state.counters["scan_lines_MB"] = Mb(g_resultBytes);
    state.counters["library_peak_MB"] = Mb(g_libraryPeak);
    state.counters["peak_heap_MB"] = Mb(peak);
    state.counters["peak_vs_bound"] =
        static_cast<double>(peak) / static_cast<double>(2 * (recordBytes + g_resultBytes));
    state.counters["peak_rss_MB"] = qm::bench::PeakResidentMb();
}

void UseLayer(int mode)
{
    ResetAllSettingsToDefaults();
    LayerParam& layer = g_LayerTable[0];
    layer.InUse = 1;
    layer.Color = 0x00FF00;
    layer.WorkMode = mode;
    InvalidateLayerIndex();
}

// A 1-bit ordered-dither halftone of a diagonal grey ramp, 0.05 mm a pixel.
class HalftoneSource final : public ProgramSource {
public:
    explicit HalftoneSource(int size) : size_(size), rowBytes_(((size + 31) / 32) * 4)
    {
        static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        pixels_.assign(static_cast<std::size_t>(rowBytes_) * static_cast<std::size_t>(size), 0xFF);
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const int grey = (row + column) * 16 / (2 * size); // 0..15
                if (kBayer[row % 4][column % 4] < grey) // burnt: a 0 bit
                    pixels_[static_cast<std::size_t>(row * rowBytes_ + column / 8)] &=
                        static_cast<std::uint8_t>(~(0x80u >> (column % 8)));
            }
        }
        palette_ = {0, 0, 0, 0, 255, 255, 255, 0};
        const double mm = size * 0.05;
        bounds_.push_back({0.0f, 0.0f, static_cast<float>(mm), static_cast<float>(mm)});
        image_.pixels = pixels_.data();
        image_.info.rowBytes = rowBytes_;
        image_.info.widthPx = size;
        image_.info.heightPx = size;
        image_.info.bitsPerPixel = 1;
        image_.info.paletteEntries = 2;
        image_.info.palette = palette_.data();
        image_.info.imageBytes = rowBytes_ * size;
        image_.width = mm;
        image_.height = mm;
    }
    std::span<const qm::RectF> ShapeBounds() const override { return bounds_; }
    // The image's scan lines as the work-path builder takes them: the
    // library's result copied, then released.
    PathLayer* BuildLayerPaths(float, std::span<const std::size_t>, WorkerServices&) override
    {
        const PathObject* r = kMeasuredCalls.imageObjectEngrave(image_, 1, 0, 0.05, 0.0, 0.0);
        PathObject* copy = nullptr;
        if (r != nullptr)
            CopyPathObjects(r, &copy);
        kMeasuredCalls.objectReleaseData();
        if (copy == nullptr)
            return nullptr;
        auto* layer = new PathLayer;
        layer->objects = copy;
        return layer;
    }

private:
    int size_;
    int rowBytes_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> palette_;
    EngraveImage image_{};
    std::vector<qm::RectF> bounds_;
};

void BM_HalftoneEngrave(benchmark::State& state)
{
    UseLayer(WORK_MODE_ENGRAVE);
    g_LayerTable[0].EngraveParam.EngraveStepLen = 0.05;
    HalftoneSource source(static_cast<int>(state.range(0)));
    std::size_t records = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        BinProgram program;
        JobState job;
        const std::size_t base = g_liveBytes.load();
        g_peakBytes = base;
        BuildProgramFromSource(source, program, job);
        peak = g_peakBytes.load() - base;
        records = program.size();
        benchmark::DoNotOptimize(program);
    }
    Report(state, records, peak);
}
BENCHMARK(BM_HalftoneEngrave)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Block letters 6 mm wide and 9 mm tall, in 4 x 6 units: outlines with holes
// and slanted edges.
using Outline = std::vector<qm::PointF>;
const std::vector<std::vector<Outline>> kGlyphs = {
    {{{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {{1, 1}, {1, 5}, {3, 5}, {3, 1}}},                          // O
    {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 2.5f}, {3, 2.5f}, {3, 3.5f}, {1, 3.5f}, {1, 5}, {4, 5},
      {4, 6}, {0, 6}}},                                                                            // E
    {{{0, 0}, {1, 0}, {2, 4.5f}, {3, 0}, {4, 0}, {2.5f, 6}, {1.5f, 6}}},                           // V
    {{{0, 0}, {4, 0}, {4, 1}, {2.5f, 1}, {2.5f, 6}, {1.5f, 6}, {1.5f, 1}, {0, 1}}},                 // T
    {{{0, 0}, {1, 0}, {1, 2.5f}, {3, 2.5f}, {3, 0}, {4, 0}, {4, 6}, {3, 6}, {3, 3.5f}, {1, 3.5f},
      {1, 6}, {0, 6}}},                                                                            // H
};

struct TextDrawing {
    explicit TextDrawing(float sizeMm)
    {
        const float scale = 1.5f; // mm a unit
        const float advance = 6.0f * scale / 1.5f + 1.5f;
        const float lineHeight = 9.0f + 2.0f;
        int i = 0;
        for (float y = 0; y + 9.0f <= sizeMm; y += lineHeight) {
            for (float x = 0; x + 6.0f <= sizeMm; x += advance, ++i) {
                qm::Path path;
                for (const Outline& outline : kGlyphs[static_cast<std::size_t>(i) % kGlyphs.size()]) {
                    Outline placed;
                    for (const qm::PointF& p : outline)
                        placed.push_back({x + p.x * scale, y + p.y * scale});
                    path.AddLines(placed);
                    path.CloseFigure();
                }
                shapes.push_back(std::make_unique<CShape>(path));
                shapes.back()->StoreLayerColor(0x00FF00);
                list.AddTail(shapes.back().get());
            }
        }
    }
    ~TextDrawing() { list.RemoveAll(); }
    TextDrawing(const TextDrawing&) = delete;
    TextDrawing& operator=(const TextDrawing&) = delete;

    std::vector<std::unique_ptr<CShape>> shapes;
    CShapeList list;
};

void BM_GradeTextFill(benchmark::State& state)
{
    UseLayer(WORK_MODE_GRADE_ENGRAVE);
    TextDrawing drawing(static_cast<float>(state.range(0)));
    std::size_t records = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        BinProgram program;
        JobState job;
        const std::size_t base = g_liveBytes.load();
        g_peakBytes = base;
        BuildWorkProgramOf(drawing.list, program, job, kMeasuredCalls);
        peak = g_peakBytes.load() - base;
        records = program.size();
        benchmark::DoNotOptimize(program);
    }
    state.counters["shapes"] = static_cast<double>(drawing.shapes.size());
    Report(state, records, peak);
}
BENCHMARK(BM_GradeTextFill)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

void* operator new(std::size_t size)
{
    return CountedAlloc(size);
}
void* operator new[](std::size_t size)
{
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p) noexcept
{
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    CountedFree(p);
}
