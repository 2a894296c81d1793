// Offsetting many small letter-like outlines, and one long spline outline.
#include "bench_support/peak_memory.h"
#include "offset/offset_shapes.h"
#include "offset_test_util.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Works on a copy because Flatten changes the path in place, and the caller keeps the curved one.
std::size_t FlatCount(const qm::Path& path)
{
    qm::Path flat = path;
    flat.Flatten(0.01f);
    return flat.PointCount();
}

// 10k outlines of 100 to 300 points once flattened at 0.01.
const std::vector<std::unique_ptr<CShape>>& Letters()
{
    // Built once, on the first call, and shared by both letter benchmarks. The fixed seed repeats
    // the same random sequence in each run.
    static const std::vector<std::unique_ptr<CShape>> shapes = [] {
        std::mt19937 rng(5);
        std::vector<std::unique_ptr<CShape>> out;
        long rejected = 0;
        while (out.size() < 10000) {
            // Cells of a grid 100 wide and 12 apart: with 250 shapes kept, the next is centred at
            // (600, 24). A rejected outline leaves the size unchanged, so its cell is tried again.
            const float cx = 12.0f * static_cast<float>(out.size() % 100), cy = 12.0f * static_cast<float>(out.size() / 100);
            qm::Path path = offset_test::LetterOutline(rng, cx, cy);
            const std::size_t n = FlatCount(path);
            // The count only selects; the shape stored is the unflattened path. Over a million
            // rejections abort the program instead of looping forever.
            if (n >= 100 && n <= 300)
                out.push_back(std::make_unique<CShape>(path));
            else if (++rejected > 1000000)
                std::abort();
        }
        return out;
    }();
    return shapes;
}

// A 5000-point outline: a wavy ring of Beziers, flattened at 0.01.
const CShape& Spline5000()
{
    static const CShape shape = [] {
        const int anchors = 200;
        std::vector<qm::PointF> pts;
        // Runs to anchors inclusive, giving 201 points: the last comes back to the first, and
        // pts[i + 1] below stays in range at i = 199.
        for (int i = 0; i <= anchors; ++i) {
            const double t = 2 * kPi * i / anchors;
            const double r = 100 + 6 * std::sin(7 * t);
            pts.push_back({static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t))});
        }
        std::vector<qm::PointF> flat;
        qm::Path path;
        // One start point, then two control points and an end point per piece: 1 + 3 * 200 = 601
        // points.
        std::vector<qm::PointF> bez{pts[0]};
        for (int i = 0; i < anchors; ++i) {
            const qm::PointF p = pts[i], q = pts[i + 1];
            // Control points sit at the thirds of the chord, shifted 0.8 in x in opposite
            // directions. Unshifted they would lie on the chord, and each piece would be a
            // straight line with nothing to flatten.
            bez.push_back({p.x + (q.x - p.x) / 3 + 0.8f, p.y + (q.y - p.y) / 3});
            bez.push_back({q.x - (q.x - p.x) / 3 - 0.8f, q.y - (q.y - p.y) / 3});
            bez.push_back(q);
        }
        path.AddBeziers(bez);
        path.CloseFigure();
        path.Flatten(0.01f);
        return CShape(path);
    }();
    return shape;
}

void Run(benchmark::State& state, const std::vector<const CShape*>& shapes, int kind, int corner, float d)
{
    // Borrows the callers' shapes; the cast is there only because the list takes non-const
    // pointers.
    CShapeList in;
    for (const CShape* s : shapes)
        in.AddTail(const_cast<CShape*>(s));
    std::size_t results = 0;
    for (auto _ : state) {
        CShapeList out;
        OffsetShapes(in, out, kind, corner, d);
        results = out.GetCount();
        state.PauseTiming();
        // The results belong to this run and are freed with the clock stopped, so only the
        // offsetting counts.
        out.DeleteAll();
        state.ResumeTiming();
    }
    // RemoveAll and not DeleteAll: the shapes belong to the static sets above, and later
    // benchmarks use them again.
    in.RemoveAll();
    state.counters["results"] = static_cast<double>(results);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
}

// Called while Run's arguments are evaluated, so building the letters falls outside the timed
// loop.
std::vector<const CShape*> LetterPointers()
{
    std::vector<const CShape*> p;
    for (const auto& s : Letters())
        p.push_back(s.get());
    return p;
}

void BM_Letters10kOutsideArcs(benchmark::State& state) { Run(state, LetterPointers(), OFFSET_OUTSIDE, OFFSET_CORNER_ARC, 0.5f); }
void BM_Letters10kInsideLines(benchmark::State& state) { Run(state, LetterPointers(), OFFSET_INSIDE, OFFSET_CORNER_LINE, 0.5f); }
void BM_Spline5000OutsideArcs(benchmark::State& state) { Run(state, {&Spline5000()}, OFFSET_OUTSIDE, OFFSET_CORNER_ARC, 0.5f); }
void BM_Spline5000InsideArcs(benchmark::State& state) { Run(state, {&Spline5000()}, OFFSET_INSIDE, OFFSET_CORNER_ARC, 0.5f); }

BENCHMARK(BM_Letters10kOutsideArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Letters10kInsideLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline5000OutsideArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline5000InsideArcs)->Unit(benchmark::kMillisecond);

} // namespace
