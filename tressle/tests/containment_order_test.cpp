#include "containment_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "path_optimizer.h"
#include "ring_fixtures.h"

namespace tressle {
namespace {

using test::MakePolyline;
using test::MakeRect;
using test::Ring;
using test::RingSnapshot;

std::vector<int> Contain(Ring& ring, const RingSnapshot& snap, int autoStart = 1) {
    CPathOptimizer o; // containment order with the defaults
    o.autoStart = autoStart;
    ring.head = o.Optimize(ring.head);
    EXPECT_EQ(snap.Check(ring.head), "");
    return snap.Order(ring.head);
}

PathObject* Circle(double cx, double cy, double r, int n = 24) {
    std::vector<test::XY> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({cx + r * std::cos(6.283185307179586 * i / n), cy + r * std::sin(6.283185307179586 * i / n)});
    pts.push_back(pts.front());
    return MakePolyline(pts);
}

TEST(ContainmentOrder, OneObjectStartsNearestTheStartPoint) {
    Ring ring({MakePolyline({{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})});
    RingSnapshot snap(ring);
    EXPECT_EQ(Contain(ring, snap), (std::vector<int>{0}));
    EXPECT_EQ(ObjectStart(ring.head), (PathPoint{0, 0}));
}

TEST(ContainmentOrder, CircleInsideARectangleComesBeforeIt) {
    Ring ring({MakeRect(0, 0, 100, 50), MakeRect(150, 0, 250, 50), Circle(50, 25, 10)});
    RingSnapshot snap(ring);
    EXPECT_EQ(Contain(ring, snap), (std::vector<int>{2, 0, 1}));
}

TEST(ContainmentOrder, NestedSquaresInnermostFirst) {
    Ring ring({MakeRect(10, 10, 20, 20), MakeRect(0, 0, 30, 30), MakeRect(5, 5, 25, 25)});
    RingSnapshot snap(ring);
    EXPECT_EQ(Contain(ring, snap), (std::vector<int>{0, 2, 1}));
}

TEST(ContainmentOrder, IdenticalRectanglesOneInsideTheOther) {
    Ring ring({MakeRect(0, 0, 10, 10), MakeRect(0, 0, 10, 10)});
    RingSnapshot snap(ring);
    const std::vector<int> order = Contain(ring, snap);
    ASSERT_EQ(order.size(), 2u);
    // Scanned first, object 1 wins until object 0, with the same box and an
    // outline holding 1's, replaces it; 0 adopts 1, which is cut first.
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
}

TEST(ContainmentOrder, OpenObjectsAdoptNothing) {
    // An open rectangle outline with a square inside it: siblings.
    Ring ring({MakePolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 1}}), MakeRect(40, 40, 60, 60)});
    RingSnapshot snap(ring);
    const std::vector<int> order = Contain(ring, snap);
    // Siblings come in the order of the cell sweep: the open outline starts
    // at the origin, nearer than the square.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
}

TEST(ContainmentOrder, BoxCentreInAUNotchStaysASibling) {
    // The small square's box lies in the U's box, its centre in the notch.
    Ring ring({MakePolyline({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}}),
               MakeRect(12, 20, 18, 26), MakeRect(2, 2, 6, 6)});
    RingSnapshot snap(ring);
    const std::vector<int> order = Contain(ring, snap);
    // The square in the base is a child of the U; the notch square is not.
    const auto pos = [&](int i) { return std::find(order.begin(), order.end(), i) - order.begin(); };
    EXPECT_LT(pos(2), pos(0));
    EXPECT_EQ(order.size(), 3u);
}

TEST(ContainmentOrder, ChildMovesToAnOverlappingSiblingCutEarlier) {
    // D (picked first, the widest) adopts C; R overlaps D, holds C's box and
    // is cut before D from the start point, so C moves to R and is cut first.
    Ring ring({MakeRect(0, 0, 100, 50), MakeRect(60, 10, 120, 40), MakeRect(70, 20, 80, 30)});
    RingSnapshot snap(ring);
    CPathOptimizer o;
    o.startX = 200;
    ring.head = o.Optimize(ring.head);
    EXPECT_EQ(snap.Check(ring.head), "");
    EXPECT_EQ(snap.Order(ring.head), (std::vector<int>{2, 1, 0}));
}

TEST(ContainmentOrder, ThousandConcentricSquaresWithoutDeepRecursion) {
    Ring ring;
    for (int i = 1000; i >= 1; --i) ring.Add(MakeRect(-i, -i, i, i));
    for (PathObject* o : ring.Objects()) o->reservedWord = 0x5a5a;
    RingSnapshot snap(ring);
    const std::vector<int> order = Contain(ring, snap, 0);
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], 999 - i);
    for (PathObject* o : ring.Objects()) EXPECT_EQ(o->reservedWord, 0x5a5a);
}

} // namespace
} // namespace tressle
