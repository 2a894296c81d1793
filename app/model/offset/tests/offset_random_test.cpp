// The indexed crossing search and distance test against the plain loops,
// on seeded random outlines.
#include "../src/stray_pieces_p.h"
#include "offset/crossings.h"
#include "offset/too_close.h"
#include "plain_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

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
        }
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

// Offset results lie at about the limit from their source: points beside
// a segment's middle or about one of its ends, at the limit and a hair
// either side of it, one at a time and in runs.
TEST(OffsetIndexedSearch, DistanceTestAtTheLimitMatchesThePlainLoops)
{
    std::mt19937 rng(Seed() + 2);
    std::uniform_real_distribution<float> along(0.0f, 1.0f), distance(0.05f, 3.0f);
    std::uniform_real_distribution<double> angle(0.0, 2 * 3.141592653589793);
    const double hairs[] = {-1e-3, -1e-9, -1e-12, 0.0, 1e-12, 1e-9, 1e-3};
    int tooClose = 0, tested = 0;
    for (int round = 0; round < 400; ++round) {
        const Points vertices = RandomStar(rng, 3 + static_cast<int>(rng() % 40), 0, 0);
        const float d = distance(rng);
        const double limit = TooCloseLimit(d);
        Points points;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 12); k < n; ++k) {
            const std::size_t s = rng() % (vertices.size() - 1);
            const qm::PointF a = vertices[s], b = vertices[s + 1];
            const double r = limit * (1 + hairs[rng() % std::size(hairs)]);
            double x, y;
            if (rng() % 2 == 0) {
                const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
                const double len = std::hypot(ex, ey), t = along(rng);
                x = a.x + t * ex - ey / len * r;
                y = a.y + t * ey + ex / len * r;
            } else {
                const double w = angle(rng);
                x = a.x + r * std::cos(w);
                y = a.y + r * std::sin(w);
            }
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::span<const qm::PointF> one(&points[k], 1);
            const bool fast = IsPolylineTooClose(one, vertices, d);
            ASSERT_EQ(fast, offset_test::PlainPolylineTooClose(one, vertices, d)) << "round " << round << " point " << k;
            tooClose += fast;
            ++tested;
        }
        ASSERT_EQ(IsPolylineTooClose(points, vertices, d), offset_test::PlainPolylineTooClose(points, vertices, d))
            << "round " << round;
    }
    // Both answers come up.
    EXPECT_GT(tooClose, tested / 10);
    EXPECT_LT(tooClose, tested - tested / 10);
}

// The plain loops of the segment distance test: every pair of segments,
// crossing or with an end nearer than the limit to the other.
bool PlainSegmentsTooClose(const Points& points, const Points& vertices, double limit)
{
    const auto cross = [](qm::PointF o, qm::PointF p, qm::PointF q) {
        return (static_cast<double>(p.x) - o.x) * (static_cast<double>(q.y) - o.y) -
               (static_cast<double>(p.y) - o.y) * (static_cast<double>(q.x) - o.x);
    };
    const auto opposite = [](double u, double v) { return (u > 0 && v < 0) || (u < 0 && v > 0); };
    for (std::size_t k = 1; k < points.size(); ++k)
        for (std::size_t j = 1; j < vertices.size(); ++j) {
            const qm::PointF a = points[k - 1], b = points[k], c = vertices[j - 1], e = vertices[j];
            if (opposite(cross(c, e, a), cross(c, e, b)) && opposite(cross(a, b, c), cross(a, b, e)))
                return true;
            if (DistanceToSegment(a, c, e) < limit || DistanceToSegment(b, c, e) < limit ||
                DistanceToSegment(c, a, b) < limit || DistanceToSegment(e, a, b) < limit)
                return true;
        }
    return false;
}

// Polylines beside short source polylines, at about the limit from them.
TEST(OffsetIndexedSearch, SegmentDistanceTestMatchesThePlainLoops)
{
    std::mt19937 rng(Seed() + 3);
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f), limits(0.01f, 3.0f);
    std::uniform_real_distribution<double> along(0.0, 1.0), factor(0.97, 1.3);
    int tooClose = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        const float base = round % 5 == 0 ? 3000.0f : 0.0f;
        Points vertices;
        for (int k = 0, n = 2 + static_cast<int>(rng() % 6); k < n; ++k)
            vertices.push_back({base + coord(rng), coord(rng)});
        const double limit = limits(rng);
        Points points;
        const std::size_t first = rng() % (vertices.size() - 1);
        for (int k = 0, n = 2 + static_cast<int>(rng() % 12); k < n; ++k) {
            const std::size_t s = std::min(first + k / 4, vertices.size() - 2);
            const qm::PointF a = vertices[s], b = vertices[s + 1];
            const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
            const double len = std::hypot(ex, ey) + 1e-9, t = along(rng), r = limit * factor(rng);
            points.push_back({static_cast<float>(a.x + t * ex - ey / len * r), static_cast<float>(a.y + t * ey + ex / len * r)});
        }
        const bool fast = offset_detail::SegmentsTooClose(vertices, limit)(points);
        ASSERT_EQ(fast, PlainSegmentsTooClose(points, vertices, limit)) << "round " << round;
        tooClose += fast;
    }
    // Both answers come up.
    EXPECT_GT(tooClose, rounds / 20);
    EXPECT_LT(tooClose, rounds - rounds / 20);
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
    };
    for (const Case& c : cases) {
        Points p = c.in;
        RemoveNearDuplicates(p, 0.05);
        EXPECT_EQ(p, c.out);
    }
}

} // namespace
