// The indexed crossing search, the distance test and the side test against
// their plain forms, on seeded random outlines.
#include "join_fixture.h"
#include "offset/crossings.h"
#include "offset/offset_shapes.h"
#include "offset/too_close.h"
#include "plain_reference.h"
#include "shape/shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <tuple>

namespace {

using Points = std::vector<qm::PointF>;

unsigned Seed()
{
    const char* env = std::getenv("QM_OFFSET_SEED");
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20251u;
    std::cout << "seed " << seed << " (QM_OFFSET_SEED)\n";
    return seed;
}

// A wobbly star: radii drawn at random, so that the outline often crosses
// itself and its neighbours.
Points RandomStar(std::mt19937& rng, int points, float cx, float cy)
{
    std::uniform_real_distribution<float> radius(1.0f, 30.0f), jitter(-0.4f, 0.4f);
    Points p;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * 3.141592653589793 * (i + jitter(rng)) / points;
        const float r = radius(rng);
        p.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    p.push_back(p.front());
    return p;
}

// Random walks on a coarse lattice: many collinear overlaps, shared end
// points and crossings exactly at vertices.
Points RandomLatticeWalk(std::mt19937& rng, int steps)
{
    std::uniform_int_distribution<int> cell(0, 12);
    Points p;
    for (int i = 0; i < steps; ++i)
        p.push_back({static_cast<float>(cell(rng)) * 0.5f, static_cast<float>(cell(rng)) * 0.5f});
    return p;
}

TEST(OffsetIndexedSearch, CrossingNodesMatchThePlainLoops)
{
    std::mt19937 rng(Seed());
    CrossingScratch scratch; // used again by every round, whatever the sizes before
    for (int round = 0; round < 300; ++round) {
        std::vector<Points> outlines;
        const int count = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < count; ++k)
            outlines.push_back(round % 3 == 0 ? RandomLatticeWalk(rng, 4 + static_cast<int>(rng() % 30))
                                              : RandomStar(rng, 5 + static_cast<int>(rng() % 60),
                                                           static_cast<float>(rng() % 40), static_cast<float>(rng() % 40)));
        for (int side : {0, 1}) {
            const std::vector<CrossingNode> fast = FindCrossingNodes(outlines, side);
            const std::vector<CrossingNode> plain = offset_test::PlainCrossingNodes(outlines, side);
            ASSERT_EQ(fast, plain) << "round " << round << " side " << side;
            ASSERT_EQ(FindCrossingNodes(outlines, side, scratch), plain) << "round " << round << " side " << side;
        }
    }
}

// A polyline that wanders in small steps, often turning back on one axis,
// with runs of points closer together than the margin and, at times, a
// point that is not finite.
Points RandomWander(std::mt19937& rng, int steps, double margin)
{
    std::uniform_real_distribution<float> step(-1.0f, 1.0f), unit(0.0f, 1.0f);
    Points p{{step(rng) * 5, step(rng) * 5}};
    for (int i = 1; i < steps; ++i) {
        const qm::PointF last = p.back();
        const float u = unit(rng);
        const float scale = u < 0.2f ? static_cast<float>(margin) * 2 * unit(rng) : u < 0.3f ? 0.0f : 0.7f;
        qm::PointF next{last.x + scale * step(rng), last.y + scale * step(rng)};
        if (u > 0.3f && u < 0.4f)
            next.x = last.x; // straight up or down
        if (u > 0.995f)
            next.y = u > 0.998f ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
        p.push_back(std::isfinite(last.y) ? next : qm::PointF{next.x, 0.0f});
    }
    return p;
}

// Arcs of many small steps: runs long enough to be bisected, beside ones
// short enough to be counted.
Points RandomArc(std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int steps = 10 + static_cast<int>(rng() % 150);
    const double r = 1 + 9 * unit(rng), from = 6.283185307179586 * unit(rng), sweep = 1 + 5 * unit(rng);
    const float cx = 4 * unit(rng), cy = 4 * unit(rng);
    Points p;
    for (int i = 0; i <= steps; ++i) {
        const double a = from + sweep * i / steps;
        p.push_back({cx + static_cast<float>(r * std::cos(a)), cy + static_cast<float>(r * std::sin(a))});
    }
    return p;
}

TEST(OffsetIndexedSearch, MeetingSegmentsMatchThePlainBoxTest)
{
    std::mt19937 rng(Seed() + 2);
    const auto key = [](const offset_detail::SegmentPair& p) {
        return std::tuple(p.first.outline, p.first.segment, p.second.outline, p.second.segment);
    };
    for (int round = 0; round < 400; ++round) {
        const double margin = round % 50 == 49 ? std::numeric_limits<double>::infinity()
                                               : std::pow(10.0, -1.0 - static_cast<double>(rng() % 60) / 10);
        std::vector<Points> outlines;
        const int count = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < count; ++k) {
            const int steps = static_cast<int>(rng() % 80);
            outlines.push_back(round % 5 == 4   ? RandomArc(rng)
                               : round % 3 == 0 ? RandomLatticeWalk(rng, steps)
                               : round % 3 == 1 ? RandomWander(rng, steps, margin)
                                                : RandomStar(rng, 3 + steps, 0, 0));
        }
        // A copy moved by about a margin runs alongside its outline.
        if (round % 4 == 3) {
            std::uniform_real_distribution<float> shift(-2.0f, 2.0f);
            const float dx = shift(rng) * static_cast<float>(std::min(margin, 1.0));
            Points twin = outlines.front();
            for (qm::PointF& p : twin)
                p.x += dx;
            outlines.push_back(twin);
        }
        std::vector<offset_detail::SegmentPair> fast;
        offset_detail::AppendMeetingSegments(outlines, margin, fast);
        std::sort(fast.begin(), fast.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
        const std::vector<offset_detail::SegmentPair> plain = offset_test::PlainMeetingSegments(outlines, margin);
        ASSERT_EQ(fast.size(), plain.size()) << "round " << round;
        for (std::size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(key(fast[i]), key(plain[i])) << "round " << round << " pair " << i;
        // The narrow vectors find the same pairs.
        offset_detail::PairSearchRoom narrow(offset_detail::PairSearchRoom::Lanes::kTwo);
        std::vector<offset_detail::SegmentPair> two;
        offset_detail::AppendMeetingSegments(outlines, margin, two, narrow);
        std::sort(two.begin(), two.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
        ASSERT_EQ(two.size(), plain.size()) << "round " << round;
        for (std::size_t i = 0; i < two.size(); ++i)
            ASSERT_EQ(key(two[i]), key(plain[i])) << "round " << round << " pair " << i;
    }
}

TEST(OffsetIndexedSearch, DistanceTestMatchesThePlainLoops)
{
    std::mt19937 rng(Seed() + 1);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    std::uniform_real_distribution<float> distance(0.01f, 6.0f);
    int tooClose = 0;
    for (int round = 0; round < 2000; ++round) {
        Points vertices = RandomStar(rng, 3 + static_cast<int>(rng() % 40), 0, 0);
        Points points;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 50); k < n; ++k)
            points.push_back({coord(rng), coord(rng)});
        const float d = distance(rng);
        const bool fast = IsPolylineTooClose(points, vertices, d);
        ASSERT_EQ(fast, offset_test::PlainPolylineTooClose(points, vertices, d)) << "round " << round;
        tooClose += fast;
    }
    // Both answers come up.
    EXPECT_GT(tooClose, 100);
    EXPECT_LT(tooClose, 1900);
}

// Outlines with an edge through the probe of the side test (0.001 to the left
// of the middle of the first edge): its directions from the probe come out
// nearly opposite, or with y exactly 0.
Points ThroughTheProbe(std::mt19937& rng)
{
    std::uniform_real_distribution<float> far(1.0f, 9.0f);
    const float half = 0.5f + static_cast<float>(rng() % 8), h = 0.001f;
    const float sign = rng() % 2 ? 1.0f : -1.0f;
    if (rng() % 2)
        return {{-half, -h}, {half, -h}, {far(rng), 0.0f}, {-far(rng), sign * 1e-12f}}; // probe near (0, 0)
    return {{h, -half}, {h, half}, {-far(rng), 0.0f}, {far(rng), sign * 1e-3f}};       // probe on y = 0
}

TEST(OffsetSideTest, CountedTurnsMatchTheSumOfAngles)
{
    std::mt19937 rng(Seed() + 2);
    int outside = 0;
    for (int round = 0; round < 3000; ++round) {
        Points p = round % 3 == 0   ? RandomLatticeWalk(rng, 3 + static_cast<int>(rng() % 30))
                   : round % 3 == 1 ? RandomStar(rng, 3 + static_cast<int>(rng() % 60), 0, 0)
                                    : ThroughTheProbe(rng);
        if (p.size() > 1 && p.back() == p.front())
            p.pop_back();
        const bool closed = round % 7 != 0;
        CShape shape(joining_test::PolylinePath(p, closed));
        const int plain = offset_test::PlainLeftSideOutside(p, closed && p.size() > 2);
        ASSERT_EQ(IsLeftSideOutside(shape), plain) << "round " << round;
        outside += plain;
    }
    // Both answers come up.
    EXPECT_GT(outside, 300);
    EXPECT_LT(outside, 2700);
}

TEST(OffsetNearDuplicates, EverySecondPointOfARunStays)
{
    struct Case {
        Points in;
        Points out;
    };
    const Case cases[] = {
        {{{0, 0}, {0.01f, 0}, {0.02f, 0}, {0.03f, 0}, {5, 0}}, {{0, 0}, {0.02f, 0}, {5, 0}}},
        {{{0, 0}, {0.01f, 0}}, {{0, 0}, {0.01f, 0}}},                     // the last point stays
        {{{0, 0}, {1, 0}, {1.01f, 0}, {1.02f, 0}}, {{0, 0}, {1, 0}, {1.02f, 0}}}, // run at the end
        {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
        // Long steps after a removal, then another run, then long steps to the end.
        {{{0, 0}, {0.01f, 0}, {1, 0}, {2, 0}, {3, 0}, {3.01f, 0}, {3.02f, 0}, {4, 0}, {5, 0}},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.02f, 0}, {4, 0}, {5, 0}}},
        {{{0, 0}, {0.01f, 0}, {1, 0}, {1.04f, 0}, {2, 0}, {3, 0}, {3.01f, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.01f, 0}}},
    };
    for (const Case& c : cases) {
        Points p = c.in;
        RemoveNearDuplicates(p, 0.05);
        EXPECT_EQ(p, c.out);
    }
}

} // namespace

namespace {

// The points of each shape, in order.
std::vector<Points> ShapePoints(const std::vector<CShape*>& shapes)
{
    std::vector<Points> out;
    for (const CShape* s : shapes)
        out.emplace_back(s->GetPath().Points().begin(), s->GetPath().Points().end());
    return out;
}

std::vector<CShape*> StarShapes(std::mt19937& rng, int count, int points)
{
    std::vector<CShape*> shapes;
    for (int k = 0; k < count; ++k) {
        qm::Path path;
        qm::Path::FromPolyline(RandomStar(rng, points, static_cast<float>(k * 7), 0), path);
        shapes.push_back(new CShape(std::move(path)));
    }
    return shapes;
}

} // namespace

TEST(OffsetIndexedSearch, SplitWithKeptScratchMatchesAFreshSplit)
{
    std::mt19937 rng(Seed() + 5);
    CrossingScratch scratch;
    for (int round = 0; round < 60; ++round) {
        // Large and small calls in turn: room left from a larger call must
        // not reach a smaller one.
        const int count = round % 2 == 0 ? 6 : 1 + round % 3;
        const int points = round % 2 == 0 ? 80 : 5 + round % 11;
        const std::uint32_t state = static_cast<std::uint32_t>(rng());
        std::mt19937 a(state), b(state);
        std::vector<CShape*> fresh = StarShapes(a, count, points), kept = StarShapes(b, count, points);
        SplitAtCrossings(fresh, round % 2);
        SplitAtCrossings(kept, round % 2, scratch);
        EXPECT_EQ(ShapePoints(kept), ShapePoints(fresh)) << "round " << round;
        for (CShape* s : fresh)
            delete s;
        for (CShape* s : kept)
            delete s;
    }
}
