/*
 * Checks which segments the overlap step appends to an outline, when it appends none, and that a
 * nearly closed end is snapped first. Outlines are built as segment rings from point lists, passed
 * through AddCutOverlap and read back as flat lists of start and end points, two per segment, so
 * one equality compares a whole ring. The tests own their rings and free them at the end.
 */
#include "overlap/cut_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct XY {
    double x, y;
    friend bool operator==(const XY&, const XY&) = default;
};

// n points give n - 1 segments, and the outline closes only if the list ends where it began. At
// least two points are needed: with fewer the segment ring stays null, and Points reads its head
// without a check.
PathObject* Polyline(const std::vector<XY>& pts) {
    auto* o = new PathObject;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        auto* s = new PathSegment;
        s->startX = pts[i - 1].x;
        s->startY = pts[i - 1].y;
        s->endX = pts[i].x;
        s->endY = pts[i].y;
        AppendPathSegment(&o->segments, s);
    }
    return o;
}

PathObject* Square() { return Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}); }

// Start and end of every segment, in ring order.
std::vector<XY> Points(const PathObject* o) {
    std::vector<XY> pts;
    const PathSegment* s = o->segments;
    do {
        pts.push_back({s->startX, s->startY});
        pts.push_back({s->endX, s->endY});
        s = s->next;
    } while (s != o->segments);
    return pts;
}

// The segments appended to the square's four, as start and end points.
std::vector<XY> Appended(const PathObject* o, std::size_t original = 4) {
    // Each segment fills two entries, so the square's four sides take up the first 8. For another
    // outline `original` must be its own segment count before the overlap.
    const std::vector<XY> all = Points(o);
    return {all.begin() + static_cast<std::ptrdiff_t>(2 * original), all.end()};
}

TEST(AddCutOverlap, SquareExamples) {
    struct Case {
        double distance;
        std::vector<XY> appended;
    };
    // 45 mm on a perimeter of 40 uses up the four sides and leaves 5. The fifth step then lands on
    // the copy of the first side, as copies are linked in behind the former last segment, and cuts
    // it at x = 5.
    const Case cases[] = {
        {3.0, {{0, 0}, {3, 0}}},
        {10.0, {{0, 0}, {10, 0}}}, // a side exactly as long as what is left
        {15.0, {{0, 0}, {10, 0}, {10, 0}, {10, 5}}},
        {45.0, {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 0}, {0, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        PathObject* o = Square();
        AddCutOverlap(o, c.distance);
        EXPECT_EQ(Appended(o), c.appended) << c.distance;
        EXPECT_EQ(o->closed, 1);
        FreePathObjects(o);
    }
}

TEST(AddCutOverlap, NothingHappensForBadDistancesOrOpenObjects) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double d : {0.0, -1.0, nan, inf}) {
        PathObject* o = Square();
        const std::vector<XY> before = Points(o);
        AddCutOverlap(o, d);
        EXPECT_EQ(Points(o), before) << d;
        FreePathObjects(o);
    }
    AddCutOverlap(nullptr, 3.0);
    // The gap of 0.0001 equals the closing tolerance; the comparison is strict, so this outline
    // still counts as open.
    PathObject* open = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0001}});
    const std::vector<XY> before = Points(open);
    AddCutOverlap(open, 3.0);
    EXPECT_EQ(Points(open), before);
    EXPECT_EQ(open->closed, 0);
    FreePathObjects(open);
}

TEST(AddCutOverlap, NearlyClosedEndIsSnappedThenOverlapped) {
    // The end misses the start by 0.00005 on both axes, half the tolerance. Entry 7 of the points
    // is the end of the fourth segment.
    PathObject* o = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.00005, -0.00005}});
    AddCutOverlap(o, 3.0);
    const std::vector<XY> pts = Points(o);
    EXPECT_EQ(pts[7], (XY{0, 0}));
    EXPECT_EQ(Appended(o), (std::vector<XY>{{0, 0}, {3, 0}}));
    FreePathObjects(o);
}

TEST(AddCutOverlap, SlopedAndNearlyVerticalSides) {
    // The first side is 5 mm long with slope 4/3, so q = 5/3: 2.5 mm along it gives x = 2.5 /
    // (5/3) = 1.5 and y = 4/3 * 1.5 = 2.
    PathObject* sloped = Polyline({{0, 0}, {3, 4}, {0, 8}, {0, 0}});
    AddCutOverlap(sloped, 2.5);
    const std::vector<XY> a = Appended(sloped, 3);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a[1].x, 1.5);
    EXPECT_DOUBLE_EQ(a[1].y, 2.0);
    FreePathObjects(sloped);

    // An x difference equal to the vertical tolerance still counts as vertical, so the whole 3 mm
    // go into y.
    PathObject* steep = Polyline({{0, 0}, {0.0001, 10}, {-5, 10}, {0, 0}});
    AddCutOverlap(steep, 3.0);
    EXPECT_EQ(Appended(steep, 3), (std::vector<XY>{{0, 0}, {0, 3}})); // counted vertical: x kept
    FreePathObjects(steep);
}

TEST(AddCutOverlap, ZeroLengthOutlineGetsNoOverlapAndOthersStillDo) {
    PathObject* ring = nullptr;
    // With a perimeter of 0 the remaining distance would never shrink and the walk would not end.
    AppendPathObject(&ring, Polyline({{5, 5}, {5, 5}, {5, 5}}));
    AppendPathObject(&ring, Square());
    // The perimeter is 2e-9 mm, so 3 mm would take 1.5e9 laps, far above kMaxOverlapLaps.
    AppendPathObject(&ring, Polyline({{0, 0}, {1e-9, 0}, {0, 0}})); // far too short for 3 mm
    AddCutOverlap(ring, 3.0);
    EXPECT_EQ(Points(ring).size(), 4u);
    EXPECT_EQ(Appended(ring->next), (std::vector<XY>{{0, 0}, {3, 0}}));
    EXPECT_EQ(Points(ring->prev).size(), 4u);
    FreePathObjects(ring);
}

} // namespace
