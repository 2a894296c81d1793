// Exact polygon predicates on segment rings. A ring's polygon has the head's
// start point followed by the end point of every segment in ring order.
#pragma once

#include "path_point.h"

namespace tressle {

// 1 when p lies inside the polygon (quadrant winding), else 0. Rings of fewer
// than three segments contain nothing. Points on the low-x and low-y edges
// count as inside, points on the high edges as outside.
int IsPointInPolygon(const PathSegment* ring, PathPoint p);

// 1 when c lies on the closed segment a-b.
int PointOnSegment(PathPoint a, PathPoint b, PathPoint c);

// (a - c) x (b - c).
double CrossProduct(PathPoint a, PathPoint b, PathPoint c);

// 1 when the closed segments a1-a2 and b1-b2 meet, touching included.
int SegmentsIntersect(PathPoint a1, PathPoint a2, PathPoint b1, PathPoint b2);

// 1 when the segment p1-p2 lies inside polygon g, its boundary included.
int IsSegmentInside(const PathSegment* g, PathPoint p1, PathPoint p2);

// 1 when every segment of polygon h lies inside polygon g.
int IsPolygonInside(const PathSegment* g, const PathSegment* h);

} // namespace tressle
