/*
 * Checks the points that MakeHiPoints sets at equal distances along a ring of paths, each returned
 * as an object of its own in a new ring. PointsOf flattens that ring to coordinates and
 * ExpectPoints compares them in order. The tests free the points themselves, apart from the source
 * paths.
 */
#include "hole_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ring_fixtures.h"

namespace tressle::test {
namespace {

std::vector<XY> PointsOf(const PathObject* ring) {
    std::vector<XY> out;
    if (ring == nullptr) return out;
    const PathObject* o = ring;
    do {
        out.push_back({o->segments->startX, o->segments->startY});
        o = o->next;
    } while (o != ring);
    return out;
}

// A length mismatch leaves just this helper, as ASSERT returns from the function it stands in, so
// the caller still frees its points.
void ExpectPoints(const PathObject* ring, const std::vector<XY>& want) {
    const std::vector<XY> got = PointsOf(ring);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    }
}

TEST(HolePoints, EverySpacingAlongTheSegments) {
    Ring line({MakePolyline({{0, 0}, {10, 0}})});
    PathObject* points = MakeHiPoints(line.head, 3.0);
    ExpectPoints(points, {{0, 0}, {3, 0}, {6, 0}, {9, 0}});
    FreePathObjects(points);

    // The remainder carries over the corners; a closed path of a whole
    // number of spacings ends on its start again.
    Ring square({MakeRect(0, 0, 10, 10)});
    points = MakeHiPoints(square.head, 10.0);
    ExpectPoints(points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    FreePathObjects(points);

    // The first leg leaves 1 of its 4 after the point at 3, so the next point lies 2 up the second
    // leg. The 2 left over at the end are dropped: the second object begins afresh at its own
    // start.
    Ring bent({MakePolyline({{0, 0}, {4, 0}, {4, 4}}), MakePolyline({{20, 20}, {20, 21}})});
    points = MakeHiPoints(bent.head, 3.0);
    ExpectPoints(points, {{0, 0}, {3, 0}, {4, 2}, {20, 20}});
    FreePathObjects(points);
}

TEST(HolePoints, EachPointIsAWholeRecord) {
    Ring line({MakePolyline({{1, 2}, {1, 7}})});
    PathObject* points = MakeHiPoints(line.head, 2.5);
    ASSERT_NE(points, nullptr);
    const PathObject* o = points;
    do {
        const PathSegment* s = o->segments;
        EXPECT_EQ(s->next, s);
        EXPECT_EQ(s->startX, s->endX);
        EXPECT_EQ(s->startY, s->endY);
        EXPECT_EQ(s->runFlag, 0);
        EXPECT_EQ(s->startLevel, 0);
        EXPECT_EQ(s->endLevel, 0);
        EXPECT_EQ(o->kind, PATH_POLYLINE);
        EXPECT_EQ(o->closed, 0);
        EXPECT_EQ(o->rotation, 0.0);
        EXPECT_EQ(o->reservedWord, 0);
        EXPECT_EQ(o->minX, s->startX);
        EXPECT_EQ(o->maxY, s->startY);
        o = o->next;
    } while (o != points);
    FreePathObjects(points);
}

TEST(HolePoints, RefusedSpacings) {
    Ring line({MakePolyline({{0, 0}, {10, 0}})});
    // NaN fails ordered comparisons, so a plain test for spacing <= 0 would let it through.
    for (double spacing : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(MakeHiPoints(line.head, spacing), nullptr) << spacing;
        EXPECT_EQ(MakeObjectHiPoints(line.head->segments, spacing), nullptr) << spacing;
    }
    EXPECT_EQ(MakeHiPoints(nullptr, 1.0), nullptr);
    // A spacing below the resolution of the coordinates stops instead of looping.
    Ring far({MakePolyline({{1e6, 0}, {1e6 + 1, 0}})});
    // Neighbouring doubles near 1e6 are about 1.2e-10 apart, so adding 1e-20 moves nothing and
    // just the start point comes out.
    PathObject* points = MakeHiPoints(far.head, 1e-20);
    EXPECT_EQ(PointsOf(points).size(), 1u);
    FreePathObjects(points);
}

} // namespace
} // namespace tressle::test
