// Ordering of cut layers: the fast passes, with the plain sweep beside them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "path_optimizer.h"
#include "reference_containment.h"
#include "reference_order.h"

namespace {

// n closed polygons of 20 to 100 segments, on a shuffled grid with `pitch`
// mm between centres.
PathObject* Layer(int n, double pitch, double radius) {
    // The fixed seed gives the same layer for the same n, pitch and radius, so the fast and
    // reference runs order equal input.
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int> sides(20, 100);
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    std::vector<int> cells(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), rng);
    PathObject* ring = nullptr;
    for (int cell : cells) {
        // Cell numbers run along the rows: with 100 columns and a pitch of 5, cell 250 has its
        // centre at (250, 10).
        const double cx = (cell % columns) * pitch, cy = (cell / columns) * pitch;
        auto* o = new PathObject;
        const int m = sides(rng);
        for (int k = 0; k < m; ++k) {
            auto* s = new PathSegment;
            // The modulo brings the last side back to angle 0 exactly, so its end equals the first
            // start bit for bit. Using 2 pi there would leave a tiny gap from rounding.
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

PathSegment* Side(double x0, double y0, double x1, double y1) {
    auto* s = new PathSegment;
    s->startX = x0;
    s->startY = y0;
    s->endX = x1;
    s->endY = y1;
    return s;
}

// The sides are linked head to tail and the last ends at (x0, y0), so the outline is closed. The
// caller gets an object that is in no ring yet.
PathObject* Rect(double x0, double y0, double x1, double y1) {
    auto* o = new PathObject;
    AppendPathSegment(&o->segments, Side(x0, y0, x1, y0));
    AppendPathSegment(&o->segments, Side(x1, y0, x1, y1));
    AppendPathSegment(&o->segments, Side(x1, y1, x0, y1));
    AppendPathSegment(&o->segments, Side(x0, y1, x0, y0));
    return o;
}

// A frame holding n parts of two holes each, in shuffled ring order.
PathObject* PlateLayer(int n) {
    std::vector<PathObject*> objects;
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        // Parts are 10 mm wide with 2 mm between them, and the 5 mm offset keeps them clear of the
        // frame.
        const double x = (i % columns) * 12.0 + 5, y = (i / columns) * 12.0 + 5;
        objects.push_back(Rect(x, y, x + 10, y + 10));
        // The two holes lie strictly inside the part and apart from each other: a part from 5 to
        // 15 has them at 6 to 9 and 11 to 14 on both axes.
        objects.push_back(Rect(x + 1, y + 1, x + 4, y + 4));
        objects.push_back(Rect(x + 6, y + 6, x + 9, y + 9));
    }
    // For n = 10000 there are 100 columns and the frame is 1210 mm wide, while the last part ends
    // at 1203, so it encloses them all. The layer nests three deep: frame, part, hole.
    objects.push_back(Rect(0, 0, columns * 12.0 + 10, columns * 12.0 + 10));
    std::mt19937_64 rng(7);
    std::shuffle(objects.begin(), objects.end(), rng);
    PathObject* ring = nullptr;
    for (PathObject* o : objects) AppendPathObject(&ring, o);
    return ring;
}

// What an ordering run varies; Fast copies it into a new optimizer on each call.
struct Setup {
    int innerToOuter;
    double band; // 0: default bands
};

// The layer holds closed objects only, so an ordering only relinks the ring
// and moves segment heads; both are put back before every run, without
// allocating, so that no allocator work lands in the timed part.
template <typename Order>
void RunOn(benchmark::State& state, PathObject* ring, Order order) {
    std::vector<PathObject*> objects;
    std::vector<PathSegment*> heads;
    // The loop reads the ring before testing for its end, so the ring must not be empty.
    PathObject* o = ring;
    do {
        objects.push_back(o);
        heads.push_back(o->segments);
        o = o->next;
    } while (o != ring);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The modulo closes the ring: with three objects, the last one's next is object 0 and
            // object 0's prev is the last.
            objects[i]->next = objects[(i + 1) % objects.size()];
            objects[(i + 1) % objects.size()]->prev = objects[i];
            objects[i]->segments = heads[i];
        }
        state.ResumeTiming();
        // Each run enters at the first recorded object, whatever head the previous ordering
        // returned.
        benchmark::DoNotOptimize(order(objects[0]));
    }
    // RunOn takes over the ring and frees it here, so callers must not use it afterwards.
    FreePathObjects(objects[0]);
    // Counts the argument n. For a plate that is the number of parts, while the ring holds 3n + 1
    // objects.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Order>
void Run(benchmark::State& state, double pitch, double radius, Order order) {
    RunOn(state, Layer(static_cast<int>(state.range(0)), pitch, radius), order);
}

PathObject* Fast(PathObject* ring, Setup setup) {
    tressle::CPathOptimizer o;
    o.innerToOuter = setup.innerToOuter;
    // A band of 0 leaves the optimizer's own cell settings untouched; otherwise one value serves
    // as both width and height.
    if (setup.band > 0) {
        o.cellWidth = o.bandHeight = setup.band;
        o.defaultBands = 0;
    }
    return o.Optimize(ring);
}

// Polygons 4 mm across at a pitch of 5 mm never contain one another, so this is the containment
// order with nothing nested; the plate run supplies the nested case.
void BM_Defaults(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {1, 0.0}); });
}
void BM_PlateDefaults(benchmark::State& state) {
    RunOn(state, PlateLayer(static_cast<int>(state.range(0))), [](PathObject* r) { return Fast(r, {1, 0.0}); });
}

// The plain containment order, on the same layers.
PathObject* ReferenceContainment(PathObject* ring) {
    // Layer and Rect fill in only the segments' end points, so the boxes are worked out before the
    // containment order is asked for. This is part of the timed work.
    RecalcPathObjectBoxes(ring);
    tressle::ContainmentSettings settings;
    return tressle::LinkRing(tressle::test::ReferenceInnerToOuter(tressle::RingObjects(ring), settings));
}
void BM_ReferenceDefaults(benchmark::State& state) {
    Run(state, 5.0, 2.0, ReferenceContainment);
}
void BM_ReferencePlateDefaults(benchmark::State& state) {
    RunOn(state, PlateLayer(static_cast<int>(state.range(0))), ReferenceContainment);
}

// At a pitch of 5 mm, a 100 mm cell takes about 20 x 20 = 400 polygons.
void BM_Bands100(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 100.0}); });
}
// Here a cell is narrower than a polygon, so cells far outnumber objects.
void BM_Bands1(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 1.0}); });
}
// 10k letters in one 100 mm cell.
void BM_OneCell(benchmark::State& state) {
    // With 100 columns at 0.9 mm the centres run from 0 to 89.1 mm, so the layer is smaller than
    // the cell.
    Run(state, 0.9, 0.3, [](PathObject* r) { return Fast(r, {0, 100.0}); });
}

// Compare this with BM_FastDefaultBands; BM_Defaults sets innerToOuter as well.
void BM_ReferenceDefaultBands(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, true, 0.0, 0.0, 0.0, 0.0}); });
}
void BM_ReferenceBands100(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, false, 100.0, 100.0, 0.0, 0.0}); });
}
void BM_ReferenceOneCell(benchmark::State& state) {
    Run(state, 0.9, 0.3, [](PathObject* r) { return tressle::test::ReferenceSweep(r, {1, 0, false, 100.0, 100.0, 0.0, 0.0}); });
}
void BM_FastDefaultBands(benchmark::State& state) {
    Run(state, 5.0, 2.0, [](PathObject* r) { return Fast(r, {0, 0.0}); });
}

} // namespace

// The two sizes show how the time grows: ten times the objects should cost about ten times as much
// if the growth is linear, a hundred times if it is quadratic.
BENCHMARK(BM_Defaults)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlateDefaults)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDefaultBands)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneCell)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceDefaultBands)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBands100)->Arg(10000)->Unit(benchmark::kMillisecond);
// One fixed iteration makes this figure a single sample, not an average.
BENCHMARK(BM_ReferenceOneCell)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceDefaults)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferencePlateDefaults)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
