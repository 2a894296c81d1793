// Engraving scan lines: images in plain and grade mode, outline fills and
// hole points, each beside the plain reference where that ends in
// reasonable time. peak_MB is the peak of live heap bytes during one run
// above what was live before it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engrave_reference.h"
#include "heap_meter.h"
#include "grade_levels.h"
#include "hole_points.h"
#include "image_engraver.h"
#include "image_fixtures.h"
#include "ring_fixtures.h"
#include "vector_engraver.h"

namespace {

using namespace tressle;
using namespace tressle::test;

// Measures the peak of one run of f above the bytes live before it.
template <typename F>
void RunMeasured(benchmark::State& state, F f) {
    double peak = 0.0;
    for (auto _ : state) {
        const std::size_t base = bench::LiveHeapBytes();
        bench::ResetHeapPeak();
        f();
        peak = std::max(peak, static_cast<double>(bench::PeakHeapBytes() - base) / 1e6);
    }
    state.counters["peak_MB"] = peak;
}

std::size_t CountSegments(const PathObject* o);

// Times making a result, not releasing it; counts its segments.
template <typename F>
void RunResult(benchmark::State& state, F make) {
    double peak = 0.0;
    std::size_t segments = 0;
    for (auto _ : state) {
        const std::size_t base = bench::LiveHeapBytes();
        bench::ResetHeapPeak();
        PathObject* r = make();
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(bench::PeakHeapBytes() - base) / 1e6);
        segments = CountSegments(r);
        FreePathObjects(r);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["segments"] = static_cast<double>(segments);
}

std::size_t CountSegments(const PathObject* o) {
    std::size_t n = 0;
    if (o == nullptr) return 0;
    const PathSegment* s = o->segments;
    do {
        ++n;
        s = s->next;
    } while (s != o->segments);
    return n;
}

// A 4000 x 4000 halftone of a diagonal gradient: 4 x 4 ordered dither.
const BitImage& Halftone() {
    static const BitImage image = [] {
        static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        BitImage im(4000, std::vector<bool>(4000));
        for (int r = 0; r < 4000; ++r)
            for (int c = 0; c < 4000; ++c)
                im[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + c) * 16 / 8000 > bayer[r % 4][c % 4];
        return im;
    }();
    return image;
}

// Text-like strokes and dots, `size` pixels square.
BitImage Strokes(int size) {
    std::mt19937 rng(12345);
    BitImage im(static_cast<std::size_t>(size), std::vector<bool>(static_cast<std::size_t>(size)));
    std::uniform_int_distribution<int> at(0, size - 1), width(4, 40), length(40, 400), kind(0, 2);
    const int strokes = size * size / 4000;
    for (int i = 0; i < strokes; ++i) {
        const int x = at(rng), y = at(rng), w = width(rng), l = length(rng), k = kind(rng);
        const int x1 = std::min(size, x + (k == 0 ? l : w)), y1 = std::min(size, y + (k == 1 ? l : w));
        for (int r = y; r < y1; ++r)
            for (int c = x; c < x1; ++c) {
                const bool dot = k == 2 && (c - x - w / 2) * (c - x - w / 2) + (r - y - w / 2) * (r - y - w / 2) > w * w / 4;
                if (!dot) im[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
            }
    }
    return im;
}

PathObject* ScanImage(const EngraveImage& record, double lineStep, double levelStep, int threads = 0) {
    CImageEngraver engraver;
    engraver.oneWay = 0;
    engraver.rowOrder = 1;
    engraver.lineStep = lineStep;
    engraver.levelStep = levelStep;
    engraver.bandPlan.threads = threads;
    engraver.LoadBitmap(record);
    PathObject* result = engraver.ScanLines();
    engraver.FreeBitmaps();
    return result;
}

// Argument: scan threads, 0 for as many as the machine gives.
void BM_PlainScanHalftone4000(benchmark::State& state) {
    auto image = MakeOneBit(Halftone(), 400.0, 400.0); // 10 px a mm, a line every row
    const int threads = static_cast<int>(state.range(0));
    RunResult(state, [&] { return ScanImage(image->record, 0.1, 0.0, threads); });
}
BENCHMARK(BM_PlainScanHalftone4000)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first scan of a fresh process, whose heap has not grown yet: this
// program runs itself once per iteration with QM_FIRST_SCAN_THREADS set,
// and the child prints the milliseconds of its one scan.
constexpr const char* kFirstScanVariable = "QM_FIRST_SCAN_THREADS";

[[maybe_unused]] const bool g_firstScanChild = [] {
    const char* threads = std::getenv(kFirstScanVariable);
    if (threads == nullptr) return false;
    auto image = MakeOneBit(Halftone(), 400.0, 400.0);
    const auto start = std::chrono::steady_clock::now();
    PathObject* result = ScanImage(image->record, 0.1, 0.0, std::atoi(threads));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %zu\n", took.count(), CountSegments(result));
    std::fflush(stdout);
    std::_Exit(result != nullptr ? 0 : 1);
}();

double RunFirstScanChild(int threads, std::size_t& segments) {
    const std::string command = std::string(kFirstScanVariable) + "=" + std::to_string(threads) + " /proc/" +
                                std::to_string(getpid()) + "/exe";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return -1.0;
    double ms = -1.0;
    if (std::fscanf(child, "%lf %zu", &ms, &segments) != 2) ms = -1.0;
    return pclose(child) == 0 ? ms : -1.0;
}

void BM_PlainScanHalftone4000_FirstInProcess(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::size_t segments = 0;
    for (auto _ : state) {
        const double ms = RunFirstScanChild(threads, segments);
        if (ms < 0.0) {
            state.SkipWithError("the child scan failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_PlainScanHalftone4000_FirstInProcess)
    ->ArgName("threads")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlainScanHalftone4000_Reference(benchmark::State& state) {
    std::size_t segments = 0;
    RunMeasured(state, [&] { segments = ReferenceScanRows(Halftone(), 1.0, 1, 0).size(); });
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_PlainScanHalftone4000_Reference)->Unit(benchmark::kMillisecond);

// Grade mode on 4000 x 4000 strokes: 10 px a mm, so levelStep / 0.1 rings.
void BM_GradeScan4000(benchmark::State& state) {
    static const BitImage strokes = Strokes(4000);
    auto image = MakeOneBit(strokes, 400.0, 400.0);
    const double levelStep = static_cast<double>(state.range(0)) * 0.1;
    RunResult(state, [&] { return ScanImage(image->record, 0.1, levelStep); });
}
BENCHMARK(BM_GradeScan4000)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);

// The ring levels alone, fast and as ring passes with the recursive spread.
template <bool Reference>
void BM_GradeLevels(benchmark::State& state) {
    const BitImage strokes = Strokes(static_cast<int>(state.range(0)));
    const int rings = static_cast<int>(state.range(1));
    RunMeasured(state, [&] {
        LevelImage levels = LevelsOf(strokes);
        if (Reference)
            ReferenceComputeLevels(levels, rings);
        else
            ComputeLevels(levels, rings);
        benchmark::DoNotOptimize(levels.values.data());
    });
}
BENCHMARK(BM_GradeLevels<false>)->Args({1000, 8})->Args({1000, 100})->Args({4000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeLevels<true>)->Args({1000, 8})->Args({1000, 100})->Iterations(1)->Unit(benchmark::kMillisecond);

// Letters of about 5 mm in a 6 mm grid: an O with its hole, an L, an A with its hole.
PathObject* Polygon(const std::vector<XY>& points, double x, double y) {
    std::vector<XY> p;
    for (const XY& q : points) p.push_back({x + q.x, y + q.y});
    p.push_back(p.front());
    return MakePolyline(p);
}

std::vector<XY> Circle(double cx, double cy, double r, int n) {
    std::vector<XY> p;
    for (int i = 0; i < n; ++i) p.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
    return p;
}

Ring Letters(int columns, int rows) {
    Ring ring;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = c * 6.0, y = -r * 6.0;
            switch ((r + c) % 3) {
            case 0:
                ring.Add(Polygon(Circle(2.5, 2.5, 2.5, 32), x, y));
                ring.Add(Polygon(Circle(2.5, 2.5, 1.6, 32), x, y));
                break;
            case 1:
                ring.Add(Polygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 5}, {0, 5}}, x, y));
                break;
            default:
                ring.Add(Polygon({{0, 0}, {1, 0}, {1.5, 1.5}, {3.5, 1.5}, {4, 0}, {5, 0}, {3, 5}, {2, 5}}, x, y));
                ring.Add(Polygon({{1.9, 2.3}, {3.1, 2.3}, {2.5, 4}}, x, y));
                break;
            }
        }
    return ring;
}

PathObject* Fill(PathObject* ring, double lineStep, double levelStep) {
    CVectorEngraver engraver;
    engraver.lineStep = lineStep;
    engraver.levelStep = levelStep;
    return engraver.Engrave(ring);
}

// 100 x 100 letters over 600 x 600 mm at 0.05 mm, or the first 10 rows.
void BM_DirectFillLetters(benchmark::State& state) {
    Ring letters = Letters(100, static_cast<int>(state.range(0)));
    RunResult(state, [&] { return Fill(letters.head, 0.05, 0.0); });
    state.counters["letters"] = 100.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_DirectFillLetters)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Every edge on every line, on the scaled copy as the direct fill sees it.
void BM_DirectFillLetters_Reference(benchmark::State& state) {
    Ring letters = Letters(100, static_cast<int>(state.range(0)));
    Ring scaled = letters.Copy();
    TransformPathObjects(scaled.head, 20.0, 20.0, 0.0, 0.0);
    std::size_t segments = 0;
    RunMeasured(state, [&] { segments = ReferenceScanIntersect(scaled.head, 1.0, 0, 0).size(); });
    state.counters["letters"] = 100.0 * static_cast<double>(state.range(0));
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_DirectFillLetters_Reference)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 x 200 mm of letters in grade mode at 0.05 mm, a 0.3 mm ramp.
void BM_GradeFillText200(benchmark::State& state) {
    Ring letters = Letters(33, 33);
    RunResult(state, [&] { return Fill(letters.head, 0.05, 0.3); });
}
BENCHMARK(BM_GradeFillText200)->Unit(benchmark::kMillisecond);

// Hole points every 0.1 mm along 100 m of path.
void BM_HolePoints100m(benchmark::State& state) {
    Ring letters = Letters(100, 20); // about 100 m of outline
    std::size_t points = 0;
    double peak = 0.0;
    for (auto _ : state) {
        const std::size_t base = bench::LiveHeapBytes();
        bench::ResetHeapPeak();
        PathObject* r = MakeHiPoints(letters.head, 0.1);
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(bench::PeakHeapBytes() - base) / 1e6);
        points = 0;
        const PathObject* o = r;
        do {
            ++points;
            o = o->next;
        } while (o != r);
        FreePathObjects(r);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_HolePoints100m)->Unit(benchmark::kMillisecond);

} // namespace
