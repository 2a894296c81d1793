/*
 * Checks the bounds of segment, object and layer rings, together with the boxes stored in the
 * objects on the way. Outputs start from a marker value, so a function that should leave them
 * alone is caught if it writes anything, zeros included.
 */
#include "ring_fixture.h"

using rings_test::object;

namespace {

struct Bounds {
    // The marker differs from the zeros of a fresh box, so the two cannot be confused.
    double minX = -7, minY = -7, maxX = -7, maxY = -7;
};

void expectBox(const PathObject* o, double x0, double y0, double x1, double y1)
{
    EXPECT_EQ(o->minX, x0);
    EXPECT_EQ(o->minY, y0);
    EXPECT_EQ(o->maxX, x1);
    EXPECT_EQ(o->maxY, y1);
}

void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1)
{
    EXPECT_EQ(b.minX, x0);
    EXPECT_EQ(b.minY, y0);
    EXPECT_EQ(b.maxX, x1);
    EXPECT_EQ(b.maxY, y1);
}

TEST(RingBoundsTest, NullRingsLeaveOutputs)
{
    Bounds b;
    GetPathSegmentsBounds(nullptr, &b.minX, &b.minY, &b.maxX, &b.maxY);
    GetPathObjectsBounds(nullptr, &b.minX, &b.minY, &b.maxX, &b.maxY);
    GetPathLayersBounds(nullptr, &b.minX, &b.minY, &b.maxX, &b.maxY);
    RecalcPathObjectBoxes(nullptr);
    expectBounds(b, -7, -7, -7, -7);

    // Rings whose objects have no segments, and layers without objects.
    PathObject* empty = object({});
    // One field set to 3 and the others left at zero show that the stored box is neither
    // recomputed nor reset.
    empty->minX = 3;
    GetPathObjectsBounds(empty, &b.minX, &b.minY, &b.maxX, &b.maxY);
    expectBounds(b, -7, -7, -7, -7);
    expectBox(empty, 3, 0, 0, 0);
    auto* layer = new PathLayer;
    GetPathLayersBounds(layer, &b.minX, &b.minY, &b.maxX, &b.maxY);
    expectBounds(b, -7, -7, -7, -7);
    FreePathObjects(empty);
    FreePathLayers(layer);
}

TEST(RingBoundsTest, PointSegmentIsItsOwnBox)
{
    PathObject* o = object({{2.5, -1, 2.5, -1}});
    Bounds b;
    GetPathObjectsBounds(o, &b.minX, &b.minY, &b.maxX, &b.maxY);
    expectBounds(b, 2.5, -1, 2.5, -1);
    expectBox(o, 2.5, -1, 2.5, -1);
    FreePathObjects(o);
}

// The box is that of segment end points only: a full arc's bulge and the
// sweep are ignored.
TEST(RingBoundsTest, ArcBoxIsItsCornerPoints)
{
    PathObject* arc = object({{1, 1, 3, 3}}, PATH_ARC);
    arc->segments->startAngle = 45;
    arc->segments->sweep = 360;
    RecalcPathObjectBoxes(arc);
    expectBox(arc, 1, 1, 3, 3);
    FreePathObjects(arc);
}

// Every object's box is stored, objects without segments are skipped, and
// the union covers start and end points of every segment.
TEST(RingBoundsTest, BoxesStoredAndUnited)
{
    PathObject* ring = object({{0, 0, -2, 5}, {-2, 5, 1, 1}});
    PathObject* noSegments = object({});
    // These values lie outside the other objects' range, so they would show in the union if a
    // stored box were counted for an object without segments.
    noSegments->minX = 100;
    noSegments->maxX = 200;
    AppendPathObject(&ring, noSegments);
    AppendPathObject(&ring, object({{10, -3, 4, 2}}));

    Bounds b;
    GetPathObjectsBounds(ring, &b.minX, &b.minY, &b.maxX, &b.maxY);
    // The first object gives the lowest x (-2) and highest y (5), the third the highest x (10) and
    // lowest y (-3).
    expectBounds(b, -2, -3, 10, 5);
    expectBox(ring, -2, 0, 1, 5);
    expectBox(noSegments, 100, 0, 200, 0);
    // This segment runs from x = 10 back to 4; the box is sorted whatever the direction of travel.
    expectBox(ring->prev, 4, -3, 10, 2);

    Bounds s;
    GetPathSegmentsBounds(ring->segments, &s.minX, &s.minY, &s.maxX, &s.maxY);
    expectBounds(s, -2, 0, 1, 5);

    PathLayer* layers = nullptr;
    // A first layer without objects must not add the origin to the union.
    AppendPathLayer(&layers, new PathLayer);
    auto* second = new PathLayer;
    // The layer now owns the ring, so FreePathLayers releases it and the test must not free it
    // again.
    second->objects = ring;
    AppendPathLayer(&layers, second);
    auto* third = new PathLayer;
    third->objects = object({{-9, 20, -9, 20}});
    AppendPathLayer(&layers, third);
    Bounds l;
    GetPathLayersBounds(layers, &l.minX, &l.minY, &l.maxX, &l.maxY);
    // The third layer's single point sets the lowest x and highest y; the other two limits come
    // from the second layer.
    expectBounds(l, -9, -3, 10, 20);
    expectBox(third->objects, -9, 20, -9, 20);
    FreePathLayers(layers);
}

} // namespace
