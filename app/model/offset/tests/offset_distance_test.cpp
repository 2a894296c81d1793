// The distance tests against their plain loops where it is hard: points and
// polylines at about the limit from short source polylines.
#include "../src/stray_pieces_p.h"
#include "offset/too_close.h"
#include "plain_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>

namespace {

using Points = std::vector<qm::PointF>;

std::mt19937 SeededRandom(unsigned offset)
{
    const char* env = std::getenv("QM_OFFSET_SEED");
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20251u;
    std::cout << "seed " << seed << " (QM_OFFSET_SEED)\n";
    return std::mt19937(seed + offset);
}

// A few source points in a small box, far from the origin in every fifth
// round.
Points SourcePolyline(std::mt19937& rng, int round)
{
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f);
    const float base = round % 5 == 0 ? 3000.0f : 0.0f;
    Points vertices;
    for (int k = 0, n = 2 + static_cast<int>(rng() % 8); k < n; ++k)
        vertices.push_back({base + coord(rng), coord(rng)});
    return vertices;
}

// A point at `r` from segment a-b: beside it at `t` along, or about a.
qm::PointF PointAt(qm::PointF a, qm::PointF b, double r, double t, bool beside, double angle)
{
    if (!beside)
        return {static_cast<float>(a.x + r * std::cos(angle)), static_cast<float>(a.y + r * std::sin(angle))};
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    const double len = std::hypot(ex, ey) + 1e-9;
    return {static_cast<float>(a.x + t * ex - ey / len * r), static_cast<float>(a.y + t * ey + ex / len * r)};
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

// Offset results lie at about the limit from their source: points beside a
// segment or about one of its ends, at the limit and a hair either side of
// it, one at a time and in runs.
TEST(OffsetDistanceTest, PointsAtTheLimitMatchThePlainLoops)
{
    std::mt19937 rng = SeededRandom(11);
    std::uniform_real_distribution<float> distance(0.05f, 3.0f);
    std::uniform_real_distribution<double> along(0.0, 1.0), angle(0.0, 2 * 3.141592653589793);
    const double hairs[] = {-1e-3, -1e-9, -1e-12, 0.0, 1e-12, 1e-9, 1e-3};
    int tooClose = 0, tested = 0;
    for (int round = 0; round < 600; ++round) {
        const Points vertices = SourcePolyline(rng, round);
        const float d = distance(rng);
        const double limit = TooCloseLimit(d);
        Points points;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 12); k < n; ++k) {
            const std::size_t s = rng() % (vertices.size() - 1);
            const double r = limit * (1 + hairs[rng() % std::size(hairs)]);
            points.push_back(PointAt(vertices[s], vertices[s + 1], r, along(rng), rng() % 2 == 0, angle(rng)));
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

// Both vector widths of the point test against the plain loops: long
// sources (many runs a cell) with repeated vertices, points at the limit,
// far outside the source and not finite.
TEST(OffsetDistanceTest, BothLaneWidthsMatchThePlainLoops)
{
    std::mt19937 rng = SeededRandom(13);
    std::uniform_real_distribution<float> distance(0.05f, 3.0f), step(-1.0f, 1.0f);
    std::uniform_real_distribution<double> along(0.0, 1.0), angle(0.0, 2 * 3.141592653589793);
    const double hairs[] = {-1e-3, -1e-9, 0.0, 1e-9, 1e-3, 0.5};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const qm::PointF odd[] = {{nan, 0.0f}, {0.0f, nan}, {inf, 0.0f}, {-inf, inf}, {1e30f, -1e30f}, {-50.0f, 40.0f}};
    int tooClose = 0, tested = 0;
    for (int round = 0; round < 300; ++round) {
        // A wandering walk, far from the origin in every fifth round.
        const float base = round % 5 == 0 ? 3000.0f : 0.0f;
        Points vertices{{base, 0.0f}};
        for (int k = 0, n = 2 + static_cast<int>(rng() % 300); k < n; ++k) {
            const qm::PointF last = vertices.back();
            vertices.push_back(rng() % 10 == 0 ? last : qm::PointF{last.x + step(rng), last.y + step(rng)});
        }
        if (round % 2 == 0)
            vertices.push_back(vertices.front());
        // A source out of float range is asked segment by segment.
        if (round % 25 == 24)
            vertices[rng() % vertices.size()].x = rng() % 2 ? inf : -inf;
        if (round % 25 == 12)
            vertices[rng() % 2 ? 0 : rng() % vertices.size()].y = nan;
        const float d = distance(rng);
        const double limit = TooCloseLimit(d);
        const TooCloseTest widest(vertices, d), two(vertices, d, TooCloseTest::Lanes::kTwo);
        for (int k = 0; k < 40; ++k) {
            const std::size_t s = rng() % (vertices.size() - 1);
            const double r = limit * (1 + hairs[rng() % std::size(hairs)]);
            const qm::PointF q = k % 10 == 9 ? odd[rng() % std::size(odd)]
                                             : PointAt(vertices[s], vertices[s + 1], r, along(rng), rng() % 2 == 0, angle(rng));
            const std::span<const qm::PointF> one(&q, 1);
            const bool plain = offset_test::PlainPolylineTooClose(one, vertices, d);
            ASSERT_EQ(widest(one), plain) << "round " << round << " point " << k;
            ASSERT_EQ(two(one), plain) << "round " << round << " point " << k;
            tooClose += plain;
            ++tested;
        }
    }
    EXPECT_GT(tooClose, tested / 10);
    EXPECT_LT(tooClose, tested - tested / 10);
}

// Polylines beside the source at about the limit from it.
TEST(OffsetDistanceTest, SegmentsAtTheLimitMatchThePlainLoops)
{
    std::mt19937 rng = SeededRandom(12);
    std::uniform_real_distribution<float> limits(0.01f, 3.0f);
    std::uniform_real_distribution<double> along(0.0, 1.0), factor(0.97, 1.3);
    int tooClose = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        Points vertices = SourcePolyline(rng, round);
        const double limit = limits(rng);
        Points points;
        const std::size_t first = rng() % (vertices.size() - 1);
        for (int k = 0, n = 2 + static_cast<int>(rng() % 12); k < n; ++k) {
            const std::size_t s = std::min(first + k / 4, vertices.size() - 2);
            points.push_back(PointAt(vertices[s], vertices[s + 1], limit * factor(rng), along(rng), true, 0.0));
        }
        // A source out of float range.
        if (round % 100 == 99)
            vertices[rng() % vertices.size()].y = std::numeric_limits<float>::infinity();
        const bool fast = offset_detail::SegmentsTooClose(vertices, limit)(points);
        ASSERT_EQ(fast, PlainSegmentsTooClose(points, vertices, limit)) << "round " << round;
        tooClose += fast;
    }
    // Both answers come up.
    EXPECT_GT(tooClose, rounds / 20);
    EXPECT_LT(tooClose, rounds - rounds / 20);
}

// The float prefilter of the point test: a point it clears lies farther
// than the limit from every source segment, whatever the answer of the
// double lanes, at the limit, a hair either side of it and far from the
// origin; beyond its range it is not used.

// The distance from q to segment a-b in long double: the differences of
// floats are exact, the rest far more precise than the doubles.
long double PreciseDistance(qm::PointF q, qm::PointF a, qm::PointF b)
{
    const long double ex = static_cast<long double>(b.x) - a.x, ey = static_cast<long double>(b.y) - a.y;
    const long double sx = static_cast<long double>(q.x) - a.x, sy = static_cast<long double>(q.y) - a.y;
    const long double e2 = ex * ex + ey * ey;
    const long double t = e2 > 0 ? std::clamp((sx * ex + sy * ey) / e2, 0.0L, 1.0L) : 0.0L;
    return std::hypot(sx - t * ex, sy - t * ey);
}

long double PreciseDistance(qm::PointF q, const Points& vertices)
{
    long double best = INFINITY;
    for (std::size_t k = 1; k < vertices.size(); ++k)
        best = std::min(best, PreciseDistance(q, vertices[k - 1], vertices[k]));
    return best;
}

// A gently turning source about `base`, with repeated vertices and
// segments far too short for the float bound.
Points Source(std::mt19937& rng, float base)
{
    std::uniform_real_distribution<double> turn(-0.5, 0.5), length(0.05, 1.5);
    Points vertices{{base, base / 2}};
    double heading = 0.0;
    for (int k = 0, n = 2 + static_cast<int>(rng() % 60); k < n; ++k) {
        const qm::PointF last = vertices.back();
        switch (rng() % 12) {
        case 0:
            vertices.push_back(last);
            break;
        case 1:
            vertices.push_back({std::nextafter(last.x, INFINITY), last.y});
            break;
        default:
            heading += turn(rng);
            const double step = length(rng);
            vertices.push_back({static_cast<float>(last.x + step * std::cos(heading)),
                                static_cast<float>(last.y + step * std::sin(heading))});
        }
    }
    return vertices;
}

TEST(OffsetFloatFilterTest, ClearedPointsAreFartherThanTheLimit)
{
    std::mt19937 rng = SeededRandom(17);
    std::uniform_real_distribution<float> distance(0.05f, 0.8f);
    std::uniform_real_distribution<double> along(-0.1, 1.1), angle(0.0, 2 * 3.141592653589793);
    // Up to 2^20 the filter is used; beyond it, not.
    const float bases[] = {0.0f, 1000.0f, 1e5f, 9e5f, 2e6f};
    const double hairs[] = {-1e-3, -1e-5, -1e-6, -1e-7, 0.0, 1e-7, 1e-6, 1e-5, 2e-5, 1e-4, 1e-3, 0.3};
    for (const float base : bases) {
        int cleared = 0, tested = 0, tooClose = 0;
        for (int round = 0; round < 150; ++round) {
            const Points vertices = Source(rng, base);
            const float d = distance(rng);
            const double limit = TooCloseLimit(d);
            const TooCloseTest widest(vertices, d), two(vertices, d, TooCloseTest::Lanes::kTwo);
            for (int k = 0; k < 60; ++k) {
                const std::size_t s = rng() % (vertices.size() - 1);
                const double r = limit * (1 + hairs[rng() % std::size(hairs)]);
                const qm::PointF q = PointAt(vertices[s], vertices[s + 1], r, along(rng), rng() % 2 == 0, angle(rng));
                const std::span<const qm::PointF> one(&q, 1);
                const bool plain = offset_test::PlainPolylineTooClose(one, vertices, d);
                ASSERT_EQ(widest(one), plain) << "base " << base << " round " << round << " point " << k;
                ASSERT_EQ(two(one), plain) << "base " << base << " round " << round << " point " << k;
                if (widest.FloatClearedPrefix(one) == 1) {
                    ASSERT_FALSE(plain) << "base " << base << " round " << round << " point " << k;
                    ASSERT_GE(PreciseDistance(q, vertices), limit) << "base " << base << " round " << round;
                    ++cleared;
                }
                tooClose += plain;
                ++tested;
            }
        }
        EXPECT_GT(tooClose, tested / 10) << "base " << base;
        if (base > 0x1p20f) {
            EXPECT_EQ(cleared, 0) << "base " << base;
        } else if (__builtin_cpu_supports("avx2")) {
            EXPECT_GT(cleared, tested / 20) << "base " << base;
        }
    }
}

// Runs of points: the filter passes over the cleared ones and the doubles
// answer the others, as the plain loops do.
TEST(OffsetFloatFilterTest, RunsOfPointsMatchThePlainLoops)
{
    std::mt19937 rng = SeededRandom(18);
    std::uniform_real_distribution<float> distance(0.05f, 0.8f);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    const double hairs[] = {-1e-6, 0.0, 1e-6, 1e-4, 0.2};
    int tooClose = 0;
    const int rounds = 600;
    for (int round = 0; round < rounds; ++round) {
        const Points vertices = Source(rng, round % 3 == 0 ? 5e5f : 0.0f);
        const float d = distance(rng);
        const double limit = TooCloseLimit(d);
        Points points;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 40); k < n; ++k) {
            const std::size_t s = rng() % (vertices.size() - 1);
            // Clear points, and in every second round one at a hair from the
            // limit.
            const double r = limit * (1 + (round % 2 == 1 && k == 0 ? hairs[rng() % std::size(hairs)] : 0.2));
            points.insert(points.begin() + rng() % (points.size() + 1),
                          PointAt(vertices[s], vertices[s + 1], r, along(rng), true, 0.0));
        }
        const bool plain = offset_test::PlainPolylineTooClose(points, vertices, d);
        ASSERT_EQ(TooCloseTest(vertices, d)(points), plain) << "round " << round;
        tooClose += plain;
    }
    EXPECT_GT(tooClose, rounds / 10);
    EXPECT_LT(tooClose, rounds - rounds / 10);
}

} // namespace
