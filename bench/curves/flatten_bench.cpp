// Flattening and outline hit tests on a path of 100k cubic Beziers: the inner
// loop of every work-path build and of picking in the drawing view.
#include "bench_support/peak_memory.h"
#include "path2d/path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int kCubics = 100000;

// A wavy band of cubics about 2 mm long each, 100 per row.
qm::Path WavyPath()
{
    qm::Path path;
    std::vector<qm::PointF> pts{{0, 0}};
    for (int i = 0; i < kCubics; ++i) {
        float x = static_cast<float>((i % 100) * 2), y = static_cast<float>((i / 100) * 3);
        if (i % 100 == 0 && i > 0)
            pts.push_back({x, y}); // keeps the triples: a straight cubic to the next row start
        else
            pts.push_back({x + 0.5f, y + 1.5f});
        pts.push_back({x + 1.5f, y - 1.5f});
        pts.push_back({x + 2.0f, y});
    }
    path.AddBeziers(pts);
    return path;
}

void BM_Flatten100kCubics(benchmark::State& state)
{
    const qm::Path source = WavyPath();
    std::size_t points = 0;
    for (auto _ : state) {
        qm::Path path = source;
        path.Flatten(0.02f);
        points += path.PointCount();
        benchmark::DoNotOptimize(path.Points().data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
}
BENCHMARK(BM_Flatten100kCubics)->Unit(benchmark::kMillisecond);

void BM_HitTest10kPoints(benchmark::State& state)
{
    const qm::Path path = WavyPath();
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(0, 200), y(0, 3000);
    std::vector<qm::PointF> probes(10000);
    for (auto& p : probes)
        p = {x(rng), y(rng)};
    int hits = 0;
    for (auto _ : state) {
        for (qm::PointF p : probes)
            hits += path.IsOutlineVisible(p.x, p.y, 0.5f, 0.02f);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
}
BENCHMARK(BM_HitTest10kPoints)->Unit(benchmark::kMillisecond);

} // namespace
