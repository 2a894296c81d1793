/*
 * Computes bounding boxes from the start and end points of segments and unites them over objects
 * and layers. A box starts empty and is written out only once it has seen a point, so callers keep
 * their values when there is nothing to measure. Asking for the bounds of objects or layers also
 * rewrites the box stored in each object that has segments.
 */
#include "ring_p.h"
#include "rings/path_ring.h"

#include <algorithm>

using qm::rings::forEach;

namespace {

struct Box {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool empty = true;

    void widen(double x, double y)
    {
        // The first point replaces the initial zeros; otherwise a lone point (5, 5) would give a
        // box from 0 to 5.
        if (empty) {
            *this = {x, y, x, y, false};
            return;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void widen(const Box& b)
    {
        // An empty box still holds zeros, and merging them would pull the origin into the union.
        if (!b.empty) {
            widen(b.minX, b.minY);
            widen(b.maxX, b.maxY);
        }
    }
    // Leaves the outputs untouched when nothing was seen.
    void store(double* x0, double* y0, double* x1, double* y1) const
    {
        if (empty)
            return;
        *x0 = minX;
        *y0 = minY;
        *x1 = maxX;
        *y1 = maxY;
    }
};

Box segmentsBox(const PathSegment* ring)
{
    Box b;
    forEach(ring, [&b](const PathSegment* s) {
        b.widen(s->startX, s->startY);
        b.widen(s->endX, s->endY);
    });
    return b;
}

// Stores every object's box and returns their union; objects without
// segments keep their box and add nothing.
Box objectsBox(PathObject* ring)
{
    Box all;
    forEach(ring, [&all](PathObject* o) {
        Box b = segmentsBox(o->segments);
        b.store(&o->minX, &o->minY, &o->maxX, &o->maxY);
        all.widen(b);
    });
    return all;
}

} // namespace

void GetPathSegmentsBounds(const PathSegment* ring, double* minX, double* minY, double* maxX, double* maxY)
{
    segmentsBox(ring).store(minX, minY, maxX, maxY);
}

void GetPathObjectsBounds(PathObject* ring, double* minX, double* minY, double* maxX, double* maxY)
{
    objectsBox(ring).store(minX, minY, maxX, maxY);
}

void GetPathLayersBounds(PathLayer* ring, double* minX, double* minY, double* maxX, double* maxY)
{
    Box all;
    forEach(ring, [&all](PathLayer* l) { all.widen(objectsBox(l->objects)); });
    all.store(minX, minY, maxX, maxY);
}

void RecalcPathObjectBoxes(PathObject* ring)
{
    // The union is dropped; the call is made for the boxes it stores on the way.
    objectsBox(ring);
}
