// The exports as the main program calls them, through the shared library.
#include "tressle/tressle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ring_fixtures.h"
#include "rings/path_ring.h"

namespace {

using tressle::test::MakePolyline;
using tressle::test::MakeRect;
using tressle::test::Ring;
using tressle::test::RingSnapshot;

// The main program's defaults for a cut layer.
PathObject* OptimizeDefaults(Ring& ring) {
    // Head is passed by address because the call may move the ring's start; callers read ring.head
    // afterwards and use the returned pointer only as a null check.
    return ObjectPathOptimize(&ring.head, 1, 1, 1, 0, 0, 0.0, 0.0, 0.0);
}

// A frame, 20 parts of 2 holes each in a 5 x 4 grid, and a few open lines.
struct Plate {
    Ring ring;
    std::vector<int> parentOf; // ring index -> ring index of the contour holding it, -1 for none
};

// Parents are noted as item numbers while the plate is laid out and turned into ring indexes once
// the shuffle is known.
Plate MakePlate() {
    Plate plate;
    std::vector<std::pair<PathObject*, int>> items; // object, parent item
    items.push_back({MakeRect(0, 0, 600, 500), -1});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // The pitch of 115 x 118 leaves gaps between the parts, and the last one ends at (580,
            // 474), inside the 600 x 500 frame, so no outlines touch.
            const double x = 20 + c * 115.0, y = 20 + r * 118.0;
            // Read before the part is pushed, so it is the part's own item number: 1 for the first
            // part, 4 for the second.
            const int part = static_cast<int>(items.size());
            items.push_back({MakeRect(x, y, x + 100, y + 100), 0});
            items.push_back({MakeRect(x + 10, y + 10, x + 30, y + 30), part});
            items.push_back({MakePolyline({{x + 70, y + 60}, {x + 90, y + 60}, {x + 90, y + 90}, {x + 70, y + 90},
                                           {x + 70, y + 60}}),
                             part});
        }
    // Both open lines lie outside the frame, so they get no parent and the order check skips them.
    items.push_back({MakePolyline({{610, 0}, {650, 40}}), -1});
    items.push_back({MakePolyline({{5, 505}, {300, 520}, {595, 505}}), -1});
    // Shuffle deterministically so that the ring order says nothing.
    std::vector<int> perm(items.size());
    // A permutation only while the item count is no multiple of the prime 37. With 63 items, i = 2
    // gives 74 % 63 = 11.
    for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<int>((i * 37) % perm.size());
    std::vector<int> where(items.size());
    // The inverse of perm: where[item] is the ring index that item ends up at.
    for (std::size_t i = 0; i < perm.size(); ++i) where[static_cast<std::size_t>(perm[i])] = static_cast<int>(i);
    plate.parentOf.resize(items.size());
    for (std::size_t i = 0; i < perm.size(); ++i) {
        const auto& item = items[static_cast<std::size_t>(perm[i])];
        plate.ring.Add(item.first);
        // Ring index 2 holds item 11, a hole of item 10. As 19 * 37 % 63 is 10, that part sits at
        // ring index 19, so parentOf[2] is 19.
        plate.parentOf[i] = item.second < 0 ? -1 : where[static_cast<std::size_t>(item.second)];
    }
    return plate;
}

TEST(ObjectPathOptimize, PlateCutsHolesBeforePartsBeforeTheFrame) {
    Plate plate = MakePlate();
    // Taken before the call, since the new order is expressed in the original ring indexes.
    RingSnapshot snap(plate.ring);
    ASSERT_NE(OptimizeDefaults(plate.ring), nullptr);
    ASSERT_EQ(snap.Check(plate.ring.head), "");
    const std::vector<int> order = snap.Order(plate.ring.head);
    std::vector<std::size_t> place(order.size());
    // Inverts the order, so place[k] is the cutting position of the object that began at ring
    // index k.
    for (std::size_t i = 0; i < order.size(); ++i) place[static_cast<std::size_t>(order[i])] = i;
    for (std::size_t i = 0; i < plate.parentOf.size(); ++i)
        if (plate.parentOf[i] >= 0) {
            // Comparing direct parents is enough: hole before part and part before frame also puts
            // the hole before the frame.
            EXPECT_LT(place[i], place[static_cast<std::size_t>(plate.parentOf[i])]) << i;
        }
}

TEST(ObjectPathOptimize, NullRingsGiveNull) {
    EXPECT_EQ(ObjectPathOptimize(nullptr, 1, 1, 1, 0, 0, 0.0, 0.0, 0.0), nullptr);
    PathObject* empty = nullptr;
    EXPECT_EQ(ObjectPathOptimize(&empty, 1, 1, 1, 0, 0, 0.0, 0.0, 0.0), nullptr);
}

// Builds a fresh plate for each call because optimizing relinks the ring. The plate is the same
// each time, so the returned index lists can be compared between calls.
std::vector<int> OrderWith(int startSide, double band, int inner = 0) {
    Plate plate = MakePlate();
    RingSnapshot snap(plate.ring);
    ObjectPathOptimize(&plate.ring.head, 1, inner, 1, 0, startSide, band, 3.0, 7.0);
    return snap.Order(plate.ring.head);
}

TEST(ObjectPathOptimize, ArgumentMapping) {
    EXPECT_EQ(OrderWith(5, 30.0), OrderWith(1, 30.0));           // any non-zero side is 1
    // The two sides must differ on this plate, or the equality above would prove nothing.
    EXPECT_NE(OrderWith(1, 30.0), OrderWith(0, 30.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double band : {-1.0, nan}) EXPECT_EQ(OrderWith(0, band), OrderWith(0, 0.0)); // default bands
    EXPECT_NE(OrderWith(0, 30.0), OrderWith(0, 0.0));
}

TEST(ObjectPathOptimize, NothingToDoLeavesTheRingAsItWas) {
    Plate plate = MakePlate();
    // The first segment of each object is remembered because a changed start point would show
    // there even if the object order stayed the same.
    std::vector<PathSegment*> heads;
    for (PathObject* o : plate.ring.Objects()) heads.push_back(o->segments);
    RingSnapshot snap(plate.ring);
    PathObject* head = plate.ring.head;
    // The second argument is 0, which must override the 1 that asks for inner-to-outer order.
    EXPECT_EQ(ObjectPathOptimize(&plate.ring.head, 0, 1, 0, 0, 0, 0.0, 0.0, 0.0), head);
    std::vector<int> same(plate.parentOf.size());
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i);
    EXPECT_EQ(snap.Order(plate.ring.head), same);
    std::vector<PathSegment*> after;
    for (PathObject* o : plate.ring.Objects()) after.push_back(o->segments);
    EXPECT_EQ(after, heads);
    EXPECT_EQ(snap.Check(plate.ring.head), "");
}

TEST(ObjectPathOptimize, BadCoordinatesAndBandsLoseNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At 1e-20 the 600 wide plate would span about 6e22 bands, far beyond any integer index.
    for (double band : {1e-20, inf, 0.0}) {
        Plate plate = MakePlate();
        plate.ring.Add(MakePolyline({{nan, nan}, {1, 1}}));
        plate.ring.Add(MakeRect(0, 0, inf, 4));
        plate.ring.Add(new PathObject); // no segments
        RingSnapshot snap(plate.ring);
        ObjectPathOptimize(&plate.ring.head, 1, 1, 1, 1, 0, band, nan, inf);
        const std::vector<int> order = snap.Order(plate.ring.head);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted.size(), plate.parentOf.size() + 3);
        // Sorted, the indexes must read 0, 1, 2 and so on, which shows that no object was dropped
        // or linked twice.
        for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], static_cast<int>(i));
        const int n = static_cast<int>(plate.parentOf.size());
        // The three unusable objects, indexes 63 to 65, must come last and keep the order they
        // were added in.
        EXPECT_EQ(std::vector<int>(order.end() - 3, order.end()), (std::vector<int>{n, n + 1, n + 2}));
    }
}

TEST(ResultSlots, RefusedCallsGiveNullAndReleaseIsIdempotent) {
    Ring ring({MakeRect(0, 0, 10, 10)});
    Ring open({MakePolyline({{0, 0}, {10, 10}})});
    EngraveImage image{};
    // A lone record is a ring of one, linked to itself both ways.
    image.prev = image.next = &image;
    EXPECT_EQ(ImageObjectEngrave(image, 0, 0, 0.1, 0.0, 0.0), nullptr);
    // An open line encloses no area to fill, so the call is refused.
    EXPECT_EQ(VectorObjectEngrave(open.head, 0, 0, 0.1, 0.0, 0.0), nullptr);
    EXPECT_NE(VectorObjectEngrave(ring.head, 0, 0, 0.1, 0.0, 0.0), nullptr);
    EXPECT_EQ(VectorObjectHiPoint(ring.head, 0.0), nullptr);
    EXPECT_EQ(VectorObjectHiPoint(nullptr, 1.0), nullptr);
    ObjectReleaseData();
    ObjectReleaseData();
    // The caller's ring must survive both the engraving and the releases, still a ring of one.
    EXPECT_EQ(ring.head->next, ring.head);
}

} // namespace
