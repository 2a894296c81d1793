// Copy and release of large rings, and the dot pattern over an engraving
// layer's scan lines.
#include "rings/path_ring.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// `objects` objects of `lines` horizontal lines each, `step` apart, running
// alternately right and left over `width` mm.
PathObject* scanLines(int objects, int lines, double width, double step)
{
    PathObject* ring = nullptr;
    int row = 0;
    for (int i = 0; i < objects; ++i) {
        auto* o = new PathObject;
        for (int j = 0; j < lines; ++j, ++row) {
            auto* s = new PathSegment;
            const bool right = (row & 1) == 0;
            s->startX = right ? 0.0 : width;
            s->endX = right ? width : 0.0;
            s->startY = s->endY = row * step;
            AppendPathSegment(&o->segments, s);
        }
        AppendPathObject(&ring, o);
    }
    RecalcPathObjectBoxes(ring);
    return ring;
}

std::int64_t countSegments(const PathObject* ring)
{
    std::int64_t n = 0;
    const PathObject* o = ring;
    do {
        const PathSegment* s = o->segments;
        do {
            ++n;
            s = s->next;
        } while (s != o->segments);
        o = o->next;
    } while (o != ring);
    return n;
}

// 1000 objects of 1000 segments.
void BM_CopyAndFree1M(benchmark::State& state)
{
    PathObject* source = scanLines(1000, 1000, 10.0, 0.1);
    for (auto _ : state) {
        PathObject* copy = nullptr;
        CopyPathObjects(source, &copy);
        benchmark::DoNotOptimize(copy);
        FreePathObjects(copy);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    FreePathObjects(source);
}
BENCHMARK(BM_CopyAndFree1M)->Unit(benchmark::kMillisecond);

// 10k lines of 600 mm at 0.05 mm line step; r 0.05 and gap 0.05 give pitch
// 0.15, so every third line crosses a row of about 4000 dots. Argument:
// keepInside.
void BM_DotPattern10kLines(benchmark::State& state)
{
    PathObject* source = scanLines(100, 100, 600.0, 0.05);
    const bool keepInside = state.range(0) != 0;
    std::int64_t pieces = 0;
    for (auto _ : state) {
        PathObject* result = nullptr;
        ApplyDotPattern(source, &result, true, keepInside, 0.05, 0.05, 0.02);
        state.PauseTiming();
        pieces = result != nullptr ? countSegments(result) : 0;
        FreePathObjects(result);
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.SetItemsProcessed(state.iterations() * 10000);
    FreePathObjects(source);
}
BENCHMARK(BM_DotPattern10kLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
