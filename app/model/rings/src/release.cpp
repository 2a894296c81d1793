/*
 * Frees rings from the inside out: what a record owns is released before the record itself, whose
 * pointer to it is lost on deletion.
 */
#include "ring_p.h"
#include "rings/path_ring.h"

using qm::rings::releaseRing;

void FreePathSegments(PathSegment* ring)
{
    releaseRing(ring, [](PathSegment* s) { delete s; });
}

void FreePathObjects(PathObject* ring)
{
    releaseRing(ring, [](PathObject* o) {
        FreePathSegments(o->segments);
        delete o;
    });
}

void FreePathLayers(PathLayer* ring)
{
    releaseRing(ring, [](PathLayer* l) {
        FreePathObjects(l->objects);
        delete l;
    });
}
