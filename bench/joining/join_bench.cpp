// Joining DXF-like line pieces and checking a drawing for overlapping
// outlines, each beside the plain step-by-step form.
#include "joining/data_check.h"
#include "joining/join_curves.h"
#include "plain_reference.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Shapes = std::vector<std::unique_ptr<CShape>>;
using JoinFn = JoinedShapes (*)(float, std::span<CShape* const>);

// This must stay above the gaps ChainPieces leaves: its jitter is at most 0.004 on each axis, so
// neighbouring ends lie at most about 0.0057 apart.
constexpr float kJoinTolerance = 0.01f;

std::unique_ptr<CShape> Line(qm::PointF a, qm::PointF b)
{
    qm::Path path;
    path.AddLine(a.x, a.y, b.x, b.y);
    auto s = std::make_unique<CShape>(path);
    s->StoreLayerColor(1);
    return s;
}

// One long outline cut into pieces, half of them reversed, with end points
// off by less than the tolerance; listed shuffled or in order.
Shapes ChainPieces(int count, bool shuffled)
{
    // The fixed seed makes each call with the same count return the same pieces, so JoinCurves and
    // PlainJoinCurves are timed on equal input.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.004f, 0.004f);
    Shapes shapes;
    qm::PointF at{0, 0};
    for (int i = 0; i < count; ++i) {
        // Each piece is about 1 long and turns 0.001 radian from the one before, so the chain
        // follows a circle of radius about 1000. A full turn takes some 6283 pieces; 10000 pieces
        // go round about 1.6 times.
        const float angle = 0.001f * static_cast<float>(i);
        qm::PointF next{at.x + std::cos(angle), at.y + std::sin(angle)};
        qm::PointF from{at.x + jitter(rng), at.y + jitter(rng)};
        shapes.push_back(rng() % 2 == 0 ? Line(from, next) : Line(next, from));
        // The next piece starts from the exact point, not the jittered one, so the offsets do not
        // add up along the chain.
        at = next;
    }
    // Shuffling draws from the generator only after all pieces exist, so the shuffled and ordered
    // lists hold the same pieces and differ in order alone.
    if (shuffled)
        std::shuffle(shapes.begin(), shapes.end(), rng);
    return shapes;
}

Shapes ShuffledChain(int count) { return ChainPieces(count, true); }
Shapes OrderedChain(int count) { return ChainPieces(count, false); }

// Lines between points of a 0.5 mm lattice over 500 x 500 mm: some meet,
// most do not.
Shapes RandomPieces(int count)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cell(0, 999);
    std::uniform_int_distribution<int> step(-4, 4);
    Shapes shapes;
    for (int i = 0; i < count; ++i) {
        const int x = cell(rng), y = cell(rng);
        const qm::PointF a{0.5f * static_cast<float>(x), 0.5f * static_cast<float>(y)};
        // Ends can lie up to 2 outside the 0 to 499.5 range of the starts, and a step of 0 on both
        // axes gives a line of no length. Multiples of 0.5 are exact in float, so two ends either
        // coincide or are at least 0.5 apart, far beyond kJoinTolerance.
        const qm::PointF b{0.5f * static_cast<float>(x + step(rng)), 0.5f * static_cast<float>(y + step(rng))};
        shapes.push_back(Line(a, b));
    }
    return shapes;
}

// The join functions take pointers to mutable shapes, so each pass gets a newly made set. Making
// and clearing it happens with the clock stopped. The JoinedShapes result is a temporary that is
// gone before the shapes it was made from are cleared, and its destruction is timed.
void RunJoin(benchmark::State& state, JoinFn join, Shapes (*make)(int))
{
    const int count = static_cast<int>(state.range(0));
    std::size_t survivors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Shapes shapes = make(count);
        std::vector<CShape*> raw;
        for (const auto& s : shapes)
            raw.push_back(s.get());
        state.ResumeTiming();
        survivors = join(kJoinTolerance, raw).shapes.size();
        state.PauseTiming();
        shapes.clear();
        state.ResumeTiming();
    }
    state.counters["survivors"] = static_cast<double>(survivors);
}

void BM_JoinChain(benchmark::State& s) { RunJoin(s, JoinCurves, ShuffledChain); }
void BM_JoinChainPlain(benchmark::State& s) { RunJoin(s, PlainJoinCurves, ShuffledChain); }
void BM_JoinOrderedChain(benchmark::State& s) { RunJoin(s, JoinCurves, OrderedChain); }
void BM_JoinOrderedChainPlain(benchmark::State& s) { RunJoin(s, PlainJoinCurves, OrderedChain); }
void BM_JoinRandomPieces(benchmark::State& s) { RunJoin(s, JoinCurves, RandomPieces); }
void BM_JoinRandomPiecesPlain(benchmark::State& s) { RunJoin(s, PlainJoinCurves, RandomPieces); }

BENCHMARK(BM_JoinChain)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
// The plain form has no 50000 case, so the two can be compared at 10000 and 20000 only.
BENCHMARK(BM_JoinChainPlain)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JoinOrderedChain)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinOrderedChainPlain)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JoinRandomPieces)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinRandomPiecesPlain)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A frame holding a grid of small squares, a tenth of them drawn twice.
Shapes FramedSquares(int count)
{
    Shapes shapes;
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    auto square = [](float x, float y, float w) {
        qm::Path path;
        path.AddRectangle({x, y, w, w});
        return std::make_unique<CShape>(path);
    };
    // The frame counts as one of the shapes, which is why the loop starts at 1. For 10000 shapes
    // side is 100: the frame spans -1 to 301 and the last square ends at 299, so no square touches
    // it.
    shapes.push_back(square(-1, -1, static_cast<float>(side) * 3 + 2));
    for (int i = 1; i < count; ++i) {
        // Every tenth index takes the place of the one before and leaves its own cell empty. With
        // side 100, i = 250 becomes 249 and lands on x = 147, y = 6, exactly over square 249.
        // Other squares are 2 wide at a spacing of 3, so they stay apart.
        const int k = i % 10 == 0 ? i - 1 : i;
        shapes.push_back(square(static_cast<float>(k % side) * 3, static_cast<float>(k / side) * 3, 2));
    }
    return shapes;
}

void RunCheck(benchmark::State& state, bool plain)
{
    const Shapes shapes = FramedSquares(static_cast<int>(state.range(0)));
    CShapeList list;
    for (const auto& s : shapes)
        list.AddTail(s.get());
    std::size_t reported = 0;
    for (auto _ : state) {
        if (plain) {
            reported = PlainCheckPointOverlap(list, 0.01f).size();
            continue;
        }
        CShapeList result;
        CheckPointOverlap(list, result, 0.01f);
        // The count has to be read before RemoveAll empties the result.
        reported = result.GetCount();
        result.RemoveAll();
    }
    state.counters["reported"] = static_cast<double>(reported);
    list.RemoveAll();
}

void BM_CheckPointOverlap(benchmark::State& s) { RunCheck(s, false); }
void BM_CheckPointOverlapPlain(benchmark::State& s) { RunCheck(s, true); }

BENCHMARK(BM_CheckPointOverlap)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPointOverlapPlain)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
