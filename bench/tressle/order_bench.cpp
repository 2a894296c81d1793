// Ordering of cut layers: the fast passes, with the plain sweep beside them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "path_optimizer.h"
#include "reference_order.h"

namespace {

// n closed polygons of 20 to 100 segments, on a shuffled grid with `pitch`
// mm between centres.
PathObject* Layer(int n, double pitch, double radius) {
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int> sides(20, 100);
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    std::vector<int> cells(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), rng);
    PathObject* ring = nullptr;
    for (int cell : cells) {
        const double cx = (cell % columns) * pitch, cy = (cell / columns) * pitch;
        auto* o = new PathObject;
        const int m = sides(rng);
        for (int k = 0; k < m; ++k) {
            auto* s = new PathSegment;
            const double a0 = 6.283185307179586 * k / m, a1 = 6.283185307179586 * ((k + 1) % m) / m;
            s->startX = cx + radius * std::cos(a0);
            s->startY = cy + radius * std::sin(a0);
            s->endX = cx + radius * std::cos(a1);
            s->endY = cy + radius * std::sin(a1);
            AppendPathSegment(&o->segments, s);
        }
        AppendPathObject(&ring, o);
    }
    return ring;
}

struct Setup {
    int innerToOuter;
    double band; // 0: default bands
};

template <typename Order>
void Run(benchmark::State& state, double pitch, double radius, Order order) {
    PathObject* pristine = Layer(static_cast<int>(state.range(0)), pitch, radius);
    for (auto _ : state) {
        state.PauseTiming();
        PathObject* ring = nullptr;
        CopyPathObjects(pristine, &ring);
        state.ResumeTiming();
        ring = order(ring);
        benchmark::DoNotOptimize(ring);
        state.PauseTiming();
        FreePathObjects(ring);
        state.ResumeTiming();
    }
    FreePathObjects(pristine);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

PathObject* Fast(PathObject* ring, Setup setup) {
    tressle::CPathOptimizer o;
    o.innerToOuter = setup.innerToOuter;
    if (setup.band > 0) {
        o.cellWidth = o.bandHeight = setup.band;
        o.defaultBands = 0;
    }
    return o.Optimize(ring);
}

void BM_Defaults(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {1, 0.0}); });
}
void BM_Bands100(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 100.0}); });
}
void BM_Bands1(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 1.0}); });
}
// 10k letters in one 100 mm cell.
void BM_OneCell(benchmark::State& state) {
    Run(state, 0.9, 0.3, [](PathObject* r) { return Fast(r, {0, 100.0}); });
}

void BM_ReferenceDefaultBands(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, 0.0, 0.0, 0.0}); });
}
void BM_ReferenceBands100(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, 100.0, 0.0, 0.0}); });
}
void BM_ReferenceOneCell(benchmark::State& state) {
    Run(state, 0.9, 0.3, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, 100.0, 0.0, 0.0}); });
}
void BM_FastDefaultBands(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 0.0}); });
}

} // namespace

BENCHMARK(BM_Defaults)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDefaultBands)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneCell)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceDefaultBands)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBands100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceOneCell)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
