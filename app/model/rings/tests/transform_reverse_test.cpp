/*
 * Checks two operations that change rings in place: scaling and shifting the objects, and
 * reversing the direction of an object's path. The transform test compares points, box, angles and
 * rotation after a mapping that mirrors x. The reverse test covers two, one, five and no segments
 * as well as a null object, and walks the ring again after the longer reversals because the head
 * changes.
 */
#include "ring_fixture.h"

#include <vector>

using rings_test::object;
using rings_test::walkRing;

namespace {

TEST(RingTransformTest, MapsPointsAndBoxesOnly)
{
    PathObject* ring = object({{1, 2, 3, 4}}, PATH_ARC);
    ring->segments->startAngle = 30;
    ring->segments->sweep = -45;
    ring->rotation = 12;
    // Fills the box from the segment before the mapping: x 1 to 3 and y 2 to 4.
    RecalcPathObjectBoxes(ring);
    PathObject* noSegments = object({});
    noSegments->minX = 5;
    AppendPathObject(&ring, noSegments);

    // Maps x to 10 - x and y to 2y + 1, so (1, 2) becomes (9, 5) and (3, 4) becomes (7, 9).
    TransformPathObjects(ring, -1, 2, 10, 1);
    const PathSegment* s = ring->segments;
    EXPECT_EQ(s->startX, 9);
    EXPECT_EQ(s->startY, 5);
    EXPECT_EQ(s->endX, 7);
    EXPECT_EQ(s->endY, 9);
    // Angles and rotation stay as they were, even though the mapping mirrors x.
    EXPECT_EQ(s->startAngle, 30);
    EXPECT_EQ(s->sweep, -45);
    EXPECT_EQ(ring->rotation, 12);
    // Not re-sorted: a negative factor leaves min above max.
    EXPECT_EQ(ring->minX, 9);
    EXPECT_EQ(ring->maxX, 7);
    EXPECT_EQ(ring->minY, 5);
    EXPECT_EQ(ring->maxY, 9);
    EXPECT_EQ(noSegments->minX, 5);

    TransformPathObjects(nullptr, 2, 2, 0, 0);
    FreePathObjects(ring);
}

TEST(RingReverseTest, ReversesOrderAndEnds)
{
    PathObject* o = object({{0, 0, 1, 0}, {1, 0, 1, 1}});
    o->segments->runFlag = 1;
    o->segments->startLevel = 3;
    ReversePathObject(o);
    std::vector<PathSegment*> segs;
    ASSERT_TRUE(walkRing(o->segments, 2, &segs));
    // The old tail, (1, 0) to (1, 1), now comes first and runs from (1, 1) to (1, 0).
    EXPECT_EQ(segs[0]->startX, 1);
    EXPECT_EQ(segs[0]->startY, 1);
    EXPECT_EQ(segs[0]->endX, 1);
    EXPECT_EQ(segs[0]->endY, 0);
    EXPECT_EQ(segs[1]->startX, 1);
    EXPECT_EQ(segs[1]->startY, 0);
    EXPECT_EQ(segs[1]->endX, 0);
    EXPECT_EQ(segs[1]->endY, 0);
    // The other values stay with their segment, so those set on the old head are now on the second
    // record.
    EXPECT_EQ(segs[1]->runFlag, 1);
    EXPECT_EQ(segs[1]->startLevel, 3);

    PathObject* one = object({{0, 0, 2, 3}});
    ReversePathObject(one);
    ASSERT_TRUE(walkRing(one->segments, 1));
    EXPECT_EQ(one->segments->startX, 2);
    EXPECT_EQ(one->segments->endY, 0);

    // With an odd count the middle segment keeps its place but must still have its ends swapped.
    PathObject* five = object({{0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 3, 0}, {3, 0, 4, 0}, {4, 0, 5, 0}});
    ReversePathObject(five);
    ASSERT_TRUE(walkRing(five->segments, 5, &segs));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(segs[i]->startX, 5.0 - static_cast<double>(i));

    PathObject* none = object({});
    ReversePathObject(none);
    EXPECT_EQ(none->segments, nullptr);
    ReversePathObject(nullptr);
    FreePathObjects(o);
    FreePathObjects(one);
    FreePathObjects(five);
    FreePathObjects(none);
}

} // namespace
