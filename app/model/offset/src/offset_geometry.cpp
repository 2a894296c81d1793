/*
 * Intersection and position tests on segments, worked in double from float ends. Two functions
 * forward to the inline versions in offset_detail, one dropping the cross product it gets back.
 * The others read positions on the axis along which the segment is longer. IntersectSegments
 * solves for the crossing of the two lines, then accepts it only if IsPointOnSegment holds for
 * both segments.
 */
#include "offset/offset_geometry.h"

#include "offset_geometry_p.h"

#include <cmath>

namespace {

// Values of a segment and a point on its dominant axis.
struct AxisValues {
    double t0;
    double t1;
};

bool XDominant(const SegmentF& s)
{
    return std::fabs(static_cast<double>(s.end.x) - s.start.x) >= std::fabs(static_cast<double>(s.end.y) - s.start.y);
}

AxisValues Axis(const SegmentF& s, bool x)
{
    return x ? AxisValues{s.start.x, s.end.x} : AxisValues{s.start.y, s.end.y};
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace

LineMeeting IntersectOffsetLines(const SegmentF& a, const SegmentF& b)
{
    double denominator = 0.0;
    return offset_detail::IntersectOffsetLines(a, b, denominator);
}

int PointPositionOnSegment(const SegmentF& s, qm::PointF p)
{
    return offset_detail::PositionOnSegment(s, static_cast<double>(s.end.x) - s.start.x,
                                            static_cast<double>(s.end.y) - s.start.y, p);
}

// Reads the dominant axis only, so the point must already lie on the segment's line. The start is
// excluded and the end included: on (0,0) to (10,4), x = 10 passes and x = 0 fails.
bool IsPointOnSegment(const SegmentF& s, double x, double y)
{
    constexpr double kSlack = 1e-10;
    const bool onX = XDominant(s);
    const AxisValues v = Axis(s, onX);
    const double q = onX ? x : y;
    const double lo = std::fmin(v.t0, v.t1) - kSlack, hi = std::fmax(v.t0, v.t1) + kSlack;
    return q >= lo && q <= hi && std::fabs(q - v.t0) >= kSlack;
}

// Not clamped: a point before the start gives a negative value. The segment must have length.
double SegmentParameter(const SegmentF& s, qm::PointF p)
{
    const bool x = XDominant(s);
    const AxisValues v = Axis(s, x);
    return ((x ? p.x : p.y) - v.t0) / (v.t1 - v.t0);
}

bool IntersectSegments(const SegmentF& a, const SegmentF& b, int side, SegmentCrossing& crossing)
{
    const double ax = static_cast<double>(a.end.x) - a.start.x, ay = static_cast<double>(a.end.y) - a.start.y;
    const double bx = static_cast<double>(b.end.x) - b.start.x, by = static_cast<double>(b.end.y) - b.start.y;
    const double cross = Cross(ax, ay, bx, by);
    // Written negated so that a not-a-number cross product is rejected too.
    if (!(std::fabs(cross) > 1e-20))
        return false;
    const double wx = static_cast<double>(b.start.x) - a.start.x, wy = static_cast<double>(b.start.y) - a.start.y;
    const double t = Cross(wx, wy, bx, by) / cross;
    const double x = a.start.x + t * ax, y = a.start.y + t * ay;
    if (!IsPointOnSegment(a, x, y) || !IsPointOnSegment(b, x, y))
        return false;
    crossing.point = {static_cast<float>(x), static_cast<float>(y)};
    // With a along +x and b along +y, cross is positive: the flag is 1 for side 1 and 0 for side
    // 0.
    crossing.flag = side != 0 ? (cross > 0 ? 1 : 0) : (cross <= 0 ? 1 : 0);
    return true;
}
