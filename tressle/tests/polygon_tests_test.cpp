/*
 * Checks the polygon predicates on small shapes whose answers can be worked out by hand. The cases
 * build on each other: point in polygon, then points, cross products and crossings of segments,
 * then a segment inside a polygon, and finally a polygon inside a polygon. Most cases sit on a
 * boundary, where the predicates must agree on what counts as inside. A Ring holds each shape, and
 * the predicates receive its first segment.
 */
#include "polygon_tests.h"

#include <gtest/gtest.h>

#include "ring_fixtures.h"

namespace tressle {
namespace {

using test::MakePolyline;
using test::MakeRect;
using test::Ring;
using test::XY;

// Both windings must give the same answer for each point, so the sign of the winding may not
// matter.
TEST(IsPointInPolygon, UnitSquareInBothDirections) {
    Ring ccw({MakeRect(0, 0, 1, 1)});
    Ring cw({MakePolyline({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})});
    struct Case {
        PathPoint p;
        int inside;
    };
    // Low edges count as inside, high edges as outside.
    const Case cases[] = {{{0.5, 0.5}, 1}, {{2, 0.5}, 0}, {{0, 0.5}, 1}, {{1, 0.5}, 0},
                          {{0, 0}, 1},     {{1, 1}, 0},   {{-0.1, 0.5}, 0}, {{0.5, 1.5}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointInPolygon(ccw.head->segments, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(IsPointInPolygon(cw.head->segments, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(IsPointInPolygon, ShortRingsAndRepeatedVertices) {
    // Out and back along one line encloses nothing, so even a point lying on it is outside.
    Ring two({MakePolyline({{0, 0}, {4, 0}, {0, 0}})});
    EXPECT_EQ(IsPointInPolygon(two.head->segments, {1, 0}), 0);
    // With all vertices equal there is no direction to follow; the answer must be outside, even
    // for the vertex itself.
    Ring dot({MakePolyline({{1, 1}, {1, 1}, {1, 1}, {1, 1}})});
    EXPECT_EQ(IsPointInPolygon(dot.head->segments, {1, 1}), 0);
    // Vertices repeat at the start, in the middle and just before the closing point, giving
    // zero-length steps that must not disturb the count.
    Ring repeated({MakePolyline({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}, {0, 0}})});
    EXPECT_EQ(IsPointInPolygon(repeated.head->segments, {2, 2}), 1);
    EXPECT_EQ(IsPointInPolygon(repeated.head->segments, {5, 2}), 0);
    // A diagonal step across the point's quadrants, settled by the crossing.
    Ring diamond({MakePolyline({{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}})});
    EXPECT_EQ(IsPointInPolygon(diamond.head->segments, {2, 2}), 1);
    // Inside the bounding box but outside the diamond. The edge from (0, 2) to (2, 0) skips a
    // quadrant and crosses y = 0.5 at x = 1.5, right of the point, which decides the direction of
    // that step.
    EXPECT_EQ(IsPointInPolygon(diamond.head->segments, {0.5, 0.5}), 0);
    EXPECT_EQ(IsPointInPolygon(diamond.head->segments, {3.5, 3.5}), 0);
}

TEST(SegmentPredicates, OnSegmentCrossProductAndIntersection) {
    EXPECT_EQ(PointOnSegment({0, 0}, {2, 2}, {1, 1}), 1);
    // On the same line but past the end.
    EXPECT_EQ(PointOnSegment({0, 0}, {2, 2}, {3, 3}), 0);
    EXPECT_EQ(PointOnSegment({0, 0}, {2, 2}, {1, 1.5}), 0);
    // (1 - 0) * (1 - 0) - (0 - 0) * (0 - 0) = 1; swapping the first two points would give -1.
    EXPECT_EQ(CrossProduct({1, 0}, {0, 1}, {0, 0}), 1.0);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {1, 1}), 1);
    // Collinear segments make the cross products zero, so only their separate x ranges, 0..1 and
    // 2..3, tell them apart.
    EXPECT_EQ(SegmentsIntersect({0, 0}, {1, 0}, {2, 0}, {3, 0}), 0);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}), 1);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {1, 1}, {0, 2}, {2, 3}), 0);
}

// The touch-point test: a segment may run along or touch the boundary, but
// may not leave the polygon, not even through a vertex.
TEST(IsSegmentInside, TouchPointTable) {
    // A U shape: notch between x 4..6 from y 4 up to 10.
    Ring u({MakePolyline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}})});
    const PathSegment* g = u.head->segments;
    struct Case {
        const char* what;
        PathPoint a, b;
        int inside;
    };
    // The arm-to-arm case has both ends on the boundary and crosses no edge; only its middle, (5,
    // 7) in the notch, shows that it leaves. The grazing case touches the corner (4, 4) with
    // polygon on both sides.
    const Case cases[] = {
        {"strictly inside the base", {1, 1}, {9, 2}, 1},
        {"along the bottom edge", {2, 0}, {8, 0}, 1},
        {"crossing into the notch", {2, 2}, {8, 6}, 0},
        {"through both notch corners", {2, 4}, {8, 4}, 1},
        {"across the notch between the arms", {2, 8}, {8, 8}, 0},
        {"from an arm's edge to the other arm's edge", {4, 7}, {6, 7}, 0},
        {"up an arm to its top edge", {2, 1}, {2, 10}, 1},
        {"leaving through the top", {2, 5}, {2, 11}, 0},
        {"into the notch through its corner", {3, 3}, {5, 5}, 0},
        {"grazing a reflex vertex inside", {2, 6}, {6, 2}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSegmentInside(g, c.a, c.b), c.inside) << c.what;
}

TEST(IsPolygonInside, NestedTouchingAndSwapped) {
    Ring outer({MakeRect(0, 0, 10, 10)});
    Ring inner({MakeRect(2, 2, 8, 8)});
    Ring same({MakeRect(0, 0, 10, 10)});
    Ring cornerDiamond({MakePolyline({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}})});
    Ring poking({MakeRect(2, 2, 12, 8)});
    // The containing polygon is the first argument, the contained one the second.
    EXPECT_EQ(IsPolygonInside(outer.head->segments, inner.head->segments), 1);
    EXPECT_EQ(IsPolygonInside(inner.head->segments, outer.head->segments), 0);
    // Shared edges count as inside, so equal polygons contain each other.
    EXPECT_EQ(IsPolygonInside(outer.head->segments, same.head->segments), 1);
    EXPECT_EQ(IsPolygonInside(outer.head->segments, cornerDiamond.head->segments), 1);
    EXPECT_EQ(IsPolygonInside(cornerDiamond.head->segments, outer.head->segments), 0);
    // Two corners of this rectangle are inside, but its right side at x = 12 is not, so testing a
    // single vertex would not do.
    EXPECT_EQ(IsPolygonInside(outer.head->segments, poking.head->segments), 0);
}

} // namespace
} // namespace tressle
