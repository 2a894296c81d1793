/*
 * Scales and shifts object boxes and segment end points in place.
 */
#include "ring_p.h"
#include "rings/path_ring.h"

using qm::rings::forEach;

void TransformPathObjects(PathObject* ring, double sx, double sy, double ox, double oy)
{
    forEach(ring, [=](PathObject* o) {
        // Leaves only this object's visit; the walk goes on with the next one.
        if (o->segments == nullptr)
            return;
        // A negative scale swaps the corners: with sx = -1 and ox = 0, a box from 1 to 3 ends with
        // minX = -1 and maxX = -3.
        o->minX = sx * o->minX + ox;
        o->minY = sy * o->minY + oy;
        o->maxX = sx * o->maxX + ox;
        o->maxY = sy * o->maxY + oy;
        forEach(o->segments, [=](PathSegment* s) {
            s->startX = sx * s->startX + ox;
            s->startY = sy * s->startY + oy;
            s->endX = sx * s->endX + ox;
            s->endY = sy * s->endY + oy;
        });
    });
}
