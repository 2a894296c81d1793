/*
 * These tests run CPathOptimizer on small rings and check the order and start points that come
 * out. A RingSnapshot taken before the run identifies objects by their place in the original list,
 * so the expected numbers are list positions, not places in the result. Most tests go through
 * Sweep, which turns containment off; the default band sizes and the band axis are tested by
 * direct calls.
 */
#include "band_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "path_optimizer.h"
#include "ring_fixtures.h"

namespace tressle {
namespace {

using test::MakePolyline;
using test::MakeRect;
using test::Ring;
using test::RingSnapshot;

// The cell sweep alone: optimize, no containment, fixed or default bands.
PathObject* Sweep(Ring& ring, double band, int startSide, PathPoint start, int autoStart = 1) {
    CPathOptimizer o;
    o.innerToOuter = 0;
    o.autoStart = autoStart;
    o.startSide = startSide;
    o.startX = start.x;
    o.startY = start.y;
    // A band of 0 or below leaves the optimizer's own cell settings in force.
    if (band > 0) {
        o.cellWidth = o.bandHeight = band;
        o.defaultBands = 0;
    }
    // Optimize may return another object as the head, so the fixture must take it over before the
    // order is read.
    ring.head = o.Optimize(ring.head);
    return ring.head;
}

struct Expect {
    int object;
    double startX, startY;
};

void ExpectOrder(const Ring& ring, const RingSnapshot& snap, const std::vector<Expect>& expected) {
    const std::vector<int> order = snap.Order(ring.head);
    // A wrong size ends this helper here, which keeps the indexing below within order.
    ASSERT_EQ(order.size(), expected.size());
    const std::vector<PathObject*> objects = ring.Objects();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(order[i], expected[i].object) << "place " << i;
        EXPECT_EQ(ObjectStart(objects[i]).x, expected[i].startX) << "place " << i;
        EXPECT_EQ(ObjectStart(objects[i]).y, expected[i].startY) << "place " << i;
    }
    EXPECT_EQ(snap.Check(ring.head), "");
}

// Two rows of three 10 mm squares, y 0..10 and 50..60, at x 0, 40 and 80,
// listed out of order. Worked out by hand from the rules with 30 mm cells.
Ring TwoRows() {
    return Ring({MakeRect(40, 50, 50, 60), MakeRect(0, 0, 10, 10), MakeRect(80, 0, 90, 10),
                 MakeRect(0, 50, 10, 60), MakeRect(40, 0, 50, 10), MakeRect(80, 50, 90, 60)});
}

TEST(BandSweep, TwoRowsFromTheLowSide) {
    Ring ring = TwoRows();
    RingSnapshot snap(ring);
    Sweep(ring, 30.0, 0, {0, 0});
    // Row one left to right from the origin, then row two right to left.
    ExpectOrder(ring, snap, {{1, 0, 0}, {4, 40, 0}, {2, 80, 0}, {5, 80, 50}, {0, 50, 50}, {3, 10, 50}});
}

TEST(BandSweep, TwoRowsFromTheHighSide) {
    Ring ring = TwoRows();
    RingSnapshot snap(ring);
    Sweep(ring, 30.0, 1, {0, 0});
    // The row at y 50 comes first, left to right. From (80, 50) the nearest corner of object 2 is
    // (80, 10), and the way back then starts at the right-hand corners (50, 10) and (10, 10).
    ExpectOrder(ring, snap, {{3, 0, 50}, {0, 40, 50}, {5, 80, 50}, {2, 80, 10}, {4, 50, 10}, {1, 10, 10}});
}

TEST(BandSweep, EmptyRowsKeepTheDirection) {
    // Nine empty rows lie between the two occupied ones; only the first row
    // that took something turns the sweep.
    Ring ring({MakeRect(0, 0, 10, 10), MakeRect(0, 330, 10, 340), MakeRect(80, 330, 90, 340)});
    RingSnapshot snap(ring);
    Sweep(ring, 30.0, 0, {0, 0});
    // Object 2 at x 80 comes before object 1 at x 0, so the upper row runs right to left. Had the
    // nine empty rows turned the sweep too, ten turns would have given 0, 1, 2.
    EXPECT_EQ(snap.Order(ring.head), (std::vector<int>{0, 2, 1}));
}

TEST(BandSweep, StartMidwayBeginsAtTheLowXSide) {
    Ring ring({MakeRect(80, 0, 90, 10), MakeRect(0, 0, 10, 10)});
    RingSnapshot snap(ring);
    // The objects span x 0..90 with the middle at 45. A start exactly there still begins at the
    // low side; 45.5 begins at the high side.
    Sweep(ring, 30.0, 0, {45, 0});
    EXPECT_EQ(snap.Order(ring.head), (std::vector<int>{1, 0}));
    Ring right({MakeRect(80, 0, 90, 10), MakeRect(0, 0, 10, 10)});
    RingSnapshot rightSnap(right);
    Sweep(right, 30.0, 0, {45.5, 0});
    EXPECT_EQ(rightSnap.Order(right.head), (std::vector<int>{0, 1}));
}

TEST(BandSweep, OpenPolylineNearerByItsEndIsReversed) {
    Ring ring({MakePolyline({{50, 0}, {20, 0}, {5, 5}})});
    RingSnapshot snap(ring);
    // From the origin the end (5, 5) is about 7 mm away and the start (50, 0) is 50, so both the
    // segment order and each segment's direction must flip.
    Sweep(ring, 0.0, 0, {0, 0});
    EXPECT_EQ(snap.Check(ring.head), "");
    const PathSegment* s = ring.head->segments;
    EXPECT_EQ(StartOf(s), (PathPoint{5, 5}));
    EXPECT_EQ(EndOf(s), (PathPoint{20, 0}));
    EXPECT_EQ(EndOf(s->next), (PathPoint{50, 0}));
}

TEST(ComputeDefaultBands, OneRowUpTo449ObjectsTwoFrom450) {
    std::vector<PathObject*> objects;
    Ring ring;
    for (int i = 0; i < 450; ++i) {
        // Object 7 is 100 high and the others 1, so the tallest object supplies the 100 in the
        // expected band heights.
        PathObject* o = MakeRect(i, 0, i + 1.0, 1.0 + (i == 7 ? 99.0 : 0.0));
        ring.Add(o);
    }
    RecalcPathObjectBoxes(ring.head);
    std::vector<PathObject*> all = ring.Objects();
    std::vector<PathObject*> first(all.begin(), all.begin() + 449);
    const BandSizes one = ComputeDefaultBands(first, {});
    EXPECT_EQ(one.cellWidth, 449.0 + 100.0);
    EXPECT_EQ(one.bandHeight, 100.0 + 50.0);
    const BandSizes two = ComputeDefaultBands(all, {});
    // The 450th object brings the second row, which halves the height of 150 to 75.
    EXPECT_EQ(two.bandHeight, (100.0 + 50.0) / 2.0);
}

TEST(BandAxis, CountsAndFirstBands) {
    const BandAxis up = MakeBandAxis(0.0, 60.0, 30.0, 1);
    EXPECT_EQ(up.count, 6); // low bounds -100, -70, ..., 50
    EXPECT_EQ(up.FirstBand(55.0, 55.0), 1);
    EXPECT_EQ(up.FirstBand(30.0, 30.0), 0); // on the boundary: the band visited first
    EXPECT_EQ(up.FirstBand(1000.0, 1000.0), -1);
    const BandAxis down = MakeBandAxis(0.0, 60.0, 30.0, -1);
    EXPECT_EQ(down.count, 6);
    // The falling axis mirrors the rising one over 0..60: 5 here matches 55 there, and 30 matches
    // itself.
    EXPECT_EQ(down.FirstBand(5.0, 5.0), 1);
    EXPECT_EQ(down.FirstBand(30.0, 30.0), 0);
}

// Bad coordinates and band sizes end the sweep and lose nothing.
TEST(BandSweep, BadInputTerminatesAndKeepsEveryObject) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The band of -1 is not above 0, so that round runs with the default bands.
    for (double band : {1e-20, 0.1, -1.0, inf}) {
        Ring ring({MakeRect(0, 0, 10, 10), MakePolyline({{nan, 0}, {1, 1}}), MakeRect(500, 500, 520, 510),
                   MakePolyline({{0, inf}, {1, 1}}), MakeRect(5, 900, 9, 1000), MakePolyline({{2e9, 0}, {1, 1}})});
        RingSnapshot snap(ring);
        // The second pass, with containment on, gets the ring as the first pass left it, while the
        // snapshot still counts by the original list.
        for (int inner = 0; inner < 2; ++inner) {
            CPathOptimizer o;
            o.innerToOuter = inner;
            if (band > 0) {
                o.cellWidth = o.bandHeight = band;
                o.defaultBands = 0;
            }
            ring.head = o.Optimize(ring.head);
            EXPECT_EQ(snap.Check(ring.head), "") << band;
            // The unusable objects follow the ordered ones, in ring order.
            const std::vector<int> order = snap.Order(ring.head);
            // Objects 1, 3 and 5 hold the NaN, the infinity and the 2e9 coordinate; they must stay
            // at the tail in this order through both passes.
            EXPECT_EQ(std::vector<int>(order.end() - 3, order.end()), (std::vector<int>{1, 3, 5})) << band;
        }
    }
}

} // namespace
} // namespace tressle
