#include "ring_p.h"
#include "rings/path_ring.h"

#include <new>

using qm::rings::forEach;
using qm::rings::linkAtTail;

// A partial copy is released before an allocation failure propagates, so the
// caller never holds half a ring.

void CopyPathSegments(const PathSegment* ring, PathSegment** copy)
{
    PathSegment* out = nullptr;
    try {
        forEach(ring, [&out](const PathSegment* s) { linkAtTail(&out, new PathSegment(*s)); });
    } catch (const std::bad_alloc&) {
        FreePathSegments(out);
        throw;
    }
    *copy = out;
}

void CopyPathObjects(const PathObject* ring, PathObject** copy)
{
    PathObject* out = nullptr;
    try {
        forEach(ring, [&out](const PathObject* o) {
            auto* c = new PathObject(*o);
            c->segments = nullptr;
            linkAtTail(&out, c);
            CopyPathSegments(o->segments, &c->segments);
        });
    } catch (const std::bad_alloc&) {
        FreePathObjects(out);
        throw;
    }
    *copy = out;
}
