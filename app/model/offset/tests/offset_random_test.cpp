// The indexed crossing search and distance test against the plain loops,
// on seeded random outlines.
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
