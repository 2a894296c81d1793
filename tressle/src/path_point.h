// Points of work-path objects as the ordering passes see them: an object runs
// from the start of its head segment to the end of the head's predecessor.
#pragma once

#include "rings/path_ring.h"

namespace tressle {

struct PathPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

inline PathPoint StartOf(const PathSegment* s) { return {s->startX, s->startY}; }
inline PathPoint EndOf(const PathSegment* s) { return {s->endX, s->endY}; }
inline PathPoint ObjectStart(const PathObject* o) { return StartOf(o->segments); }
inline PathPoint ObjectEnd(const PathObject* o) { return EndOf(o->segments->prev); }

// Closed for ordering: start and end exactly equal in both coordinates.
inline bool IsClosedPath(const PathObject* o) { return ObjectStart(o) == ObjectEnd(o); }

inline double SquaredDistance(PathPoint a, PathPoint b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace tressle
