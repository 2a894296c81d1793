// Block copies against plain entities: drawings made in memory of inserts
// of a 50-entity block (lines, a spline, arcs, circles and bulged polylines),
// and the same geometry written out as plain entities; a tenth of the copies
// at scale 2. Figure: time per output
// segment (s_per_segment), to be compared between the two.
#include "dxf_reader.h"
#include "rings/path_ring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

namespace {

void Pair(std::string& out, int code, const std::string& value)
{
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

std::string Num(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

// The block's 50 entities, moved by (dx, dy): 29 lines, a
// cubic spline, 8 arcs, 6 circles, 6 polylines.
void Entities(std::string& out, double dx, double dy)
{
    Pair(out, 0, "SPLINE");
    Pair(out, 71, "3");
    for (int k = 0; k < 8; ++k) {
        Pair(out, 10, Num(dx + k * 4.0));
        Pair(out, 20, Num(dy + 20.0 + (k % 2 == 0 ? 0.0 : 3.0)));
    }
    for (int i = 0; i < 29; ++i) {
        Pair(out, 0, "LINE");
        Pair(out, 8, "0");
        Pair(out, 10, Num(dx + i));
        Pair(out, 20, Num(dy));
        Pair(out, 11, Num(dx + i + 0.5));
        Pair(out, 21, Num(dy + 3));
    }
    for (int i = 0; i < 8; ++i) {
        Pair(out, 0, "ARC");
        Pair(out, 10, Num(dx + i * 4));
        Pair(out, 20, Num(dy + 6));
        Pair(out, 40, "1.5");
        Pair(out, 50, "10");
        Pair(out, 51, "200");
    }
    for (int i = 0; i < 6; ++i) {
        Pair(out, 0, "CIRCLE");
        Pair(out, 10, Num(dx + i * 5));
        Pair(out, 20, Num(dy + 10));
        Pair(out, 40, "1");
    }
    for (int i = 0; i < 6; ++i) {
        Pair(out, 0, "LWPOLYLINE");
        Pair(out, 90, "4");
        Pair(out, 70, "1");
        for (int k = 0; k < 4; ++k) {
            Pair(out, 10, Num(dx + i * 5 + (k == 1 || k == 2 ? 3 : 0)));
            Pair(out, 20, Num(dy + 14 + (k >= 2 ? 3 : 0)));
            if (k == 1)
                Pair(out, 42, "0.4");
        }
    }
}

// inserts copies of the block and plain sets of the same entities.
std::string Drawing(int inserts, int plain, bool asBlocks)
{
    std::string out;
    Pair(out, 0, "SECTION");
    Pair(out, 2, "BLOCKS");
    Pair(out, 0, "BLOCK");
    Pair(out, 2, "PART");
    Pair(out, 10, "0");
    Pair(out, 20, "0");
    Entities(out, 0, 0);
    Pair(out, 0, "ENDBLK");
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "SECTION");
    Pair(out, 2, "ENTITIES");
    for (int i = 0; i < inserts; ++i) {
        const double x = (i % 100) * 40.0, y = (i / 100) * 25.0;
        if (asBlocks) {
            Pair(out, 0, "INSERT");
            Pair(out, 2, "PART");
            Pair(out, 10, Num(x));
            Pair(out, 20, Num(y));
            Pair(out, 50, Num(i % 7 * 15.0));
            if (i % 10 == 0) {
                Pair(out, 41, "2");
                Pair(out, 42, "2");
            }
        } else {
            Entities(out, x, y);
        }
    }
    for (int i = 0; i < plain; ++i)
        Entities(out, -100.0 - (i % 100) * 40.0, (i / 100) * 25.0);
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "EOF");
    return out;
}

std::size_t Segments(const PathLayer* ring)
{
    std::size_t count = 0;
    const PathLayer* group = ring;
    do {
        const PathObject* o = group->objects;
        do {
            const PathSegment* s = o->segments;
            do {
                ++count;
                s = s->next;
            } while (s != o->segments);
            o = o->next;
        } while (o != group->objects);
        group = group->next;
    } while (group != ring);
    return count;
}

// Arguments: 0 = 10,000 inserts, 1 = a 100,000-entity drawing, 1,900 inserts
// and 100 plain sets; second argument 1 = the same as plain entities.
void BM_DxfBlockCopies(benchmark::State& state)
{
    const bool large = state.range(0) == 1;
    const bool asBlocks = state.range(1) == 0;
    const std::string text = large ? Drawing(1900, 100, asBlocks) : Drawing(10000, 0, asBlocks);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::size_t segments = 0;
    std::size_t flattenings = 0;
    for (auto _ : state) {
        fennick::CDxfReader reader;
        fennick::DxfDrawing drawing = reader.Read(bytes);
        flattenings = reader.SplineFlattenings();
        state.PauseTiming();
        if (!drawing.groups)
            state.SkipWithError("nothing read");
        else
            segments = Segments(drawing.groups.get());
        drawing.groups.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["spline_flattenings"] = static_cast<double>(flattenings);
    state.counters["s_per_segment"] =
        benchmark::Counter(static_cast<double>(segments) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DxfBlockCopies)
    ->ArgNames({"large", "plain"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
