/*
 * Measures along each path and makes a point object wherever the spacing is used up. MakeHiPoints
 * goes once round the object ring and joins what MakeObjectHiPoints returns; the distance starts
 * afresh for each object. Results gather in an ObjectRing and leave through Release.
 */
#include "hole_points.h"

#include <cmath>

#include "scan_segments.h"

namespace tressle {
namespace {

PathObject* MakePoint(double x, double y) {
    auto* point = new PathObject{};
    try {
        auto* s = new PathSegment{};
        s->startX = s->endX = x;
        s->startY = s->endY = y;
        point->segments = s;
    } catch (...) {
        // The point has no owner yet, so a failed segment allocation must free it here.
        delete point;
        throw;
    }
    point->kind = PATH_POLYLINE;
    point->minX = point->maxX = x;
    point->minY = point->maxY = y;
    return point;
}

} // namespace

PathObject* MakeObjectHiPoints(const PathSegment* segments, double spacing) {
    if (!(spacing > 0.0) || segments == nullptr) return nullptr;
    ObjectRing points;
    const PathSegment* s = segments;
    double px = s->startX, py = s->startY;
    AppendPathObject(points.address(), MakePoint(px, py));
    // With spacing 3 and segments of length 4 and 5, points fall at 0 and 3; the 1 left over cuts
    // remaining to 2, so the next lies 2 into the second segment.
    double remaining = spacing;
    for (;;) {
        const double dx = s->endX - px, dy = s->endY - py;
        const double length = std::hypot(dx, dy);
        if (remaining <= length) {
            // remaining stays above 0, so length is above 0 here too and the division is defined.
            const double nx = px + dx * remaining / length, ny = py + dy * remaining / length;
            // A spacing below the resolution of the coordinates cannot move on.
            if (nx == px && ny == py) break;
            AppendPathObject(points.address(), MakePoint(nx, ny));
            px = nx;
            py = ny;
            remaining = spacing;
        } else {
            remaining -= length;
            s = s->next;
            if (s == segments) break;
            px = s->startX;
            py = s->startY;
        }
    }
    return points.Release();
}

PathObject* MakeHiPoints(const PathObject* ring, double spacing) {
    if (ring == nullptr || !(spacing > 0.0)) return nullptr;
    ObjectRing all;
    const PathObject* o = ring;
    do {
        if (PathObject* points = MakeObjectHiPoints(o->segments, spacing)) AppendPathObjects(all.address(), points);
        o = o->next;
    } while (o != ring);
    return all.Release();
}

} // namespace tressle
