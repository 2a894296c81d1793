// The meeting of offset lines with the cross product it was decided on,
// inline for the corner walk.
#pragma once

#include "offset/offset_geometry.h"

#include <cmath>

namespace offset_detail {

// PointPositionOnSegment(s, p), given the segment's direction (dx, dy).
inline int PositionOnSegment(const SegmentF& s, double dx, double dy, qm::PointF p)
{
    const bool x = std::fabs(dx) >= std::fabs(dy);
    const double t0 = x ? s.start.x : s.start.y, t1 = x ? s.end.x : s.end.y;
    const double q = x ? p.x : p.y;
    const int beyond = (t1 - t0) * (q - t0) > 0 ? 1 : -1;
    return (q - t0) * (q - t1) <= 0 ? 0 : beyond;
}

// IntersectOffsetLines(a, b); `cross` is the cross product of the directions
// of A and B that told parallel lines from the others.
inline LineMeeting IntersectOffsetLines(const SegmentF& a, const SegmentF& b, double& cross)
{
    const double ax = static_cast<double>(a.end.x) - a.start.x, ay = static_cast<double>(a.end.y) - a.start.y;
    const double bx = static_cast<double>(b.end.x) - b.start.x, by = static_cast<double>(b.end.y) - b.start.y;
    cross = ax * by - ay * bx;
    LineMeeting m;
    if (std::fabs(cross) >= 0.00001) {
        const double wx = static_cast<double>(b.start.x) - a.start.x, wy = static_cast<double>(b.start.y) - a.start.y;
        const double t = (wx * by - wy * bx) / cross;
        m.point = {static_cast<float>(a.start.x + t * ax), static_cast<float>(a.start.y + t * ay)};
    } else {
        m.point = {static_cast<float>((static_cast<double>(a.end.x) + b.start.x) / 2),
                   static_cast<float>((static_cast<double>(a.end.y) + b.start.y) / 2)};
    }
    m.onA = PositionOnSegment(a, ax, ay, m.point);
    m.onB = PositionOnSegment(b, bx, by, m.point);
    return m;
}

} // namespace offset_detail
