#include "offset_lines_p.h"

#include <cmath>

namespace offset_detail {

namespace {

constexpr double kPointLike = 0.0001; // the join tolerance

struct Direction {
    double x, y;
};

// The unit direction of the source segment; (0, 0) when it has no length.
Direction SourceDirection(const OffsetEdge& e)
{
    const double x = static_cast<double>(e.vertex.x) - e.sourceStart.x, y = static_cast<double>(e.vertex.y) - e.sourceStart.y;
    const double len = std::hypot(x, y);
    return len > 0 ? Direction{x / len, y / len} : Direction{0, 0};
}

// -1 before the segment's start, +1 beyond its end, 0 within, read along u.
int PositionAlong(const SegmentF& s, Direction u, qm::PointF p)
{
    const double at = (static_cast<double>(p.x) - s.start.x) * u.x + (static_cast<double>(p.y) - s.start.y) * u.y;
    const double end = (static_cast<double>(s.end.x) - s.start.x) * u.x + (static_cast<double>(s.end.y) - s.start.y) * u.y;
    if (at < std::fmin(0.0, end))
        return -1;
    return at > std::fmax(0.0, end) ? 1 : 0;
}

} // namespace

LineMeeting MeetNearlyParallel(const SegmentF& a, const SegmentF& b, const OffsetEdge& edgeA, const OffsetEdge& edgeB,
                               LineMeeting m)
{
    const double ax = static_cast<double>(a.end.x) - a.start.x, ay = static_cast<double>(a.end.y) - a.start.y;
    const Direction u = SourceDirection(edgeA), w = SourceDirection(edgeB);
    const double cross = u.x * w.y - u.y * w.x;
    if (!(std::fabs(cross) >= 0.00001))
        return m;
    // a's line through its end (its start may have moved), b's through its start.
    const double qx = static_cast<double>(b.start.x) - a.end.x, qy = static_cast<double>(b.start.y) - a.end.y;
    const double t = (qx * w.y - qy * w.x) / cross;
    LineMeeting crossing;
    crossing.point = {static_cast<float>(a.end.x + t * u.x), static_cast<float>(a.end.y + t * u.y)};
    crossing.onA = PositionAlong(a, u, crossing.point);
    crossing.onB = PositionAlong(b, w, crossing.point);
    // A segment shortened to a point has no range of its own to read a
    // position on: the corner is read along the source directions.
    if (std::fabs(ax) <= kPointLike && std::fabs(ay) <= kPointLike)
        return crossing;
    // Otherwise only the point of a sharp outer corner moves; the kind of
    // corner stays as found.
    if (m.onA == 1 && m.onB == -1 && crossing.onA == 1 && crossing.onB == -1)
        m.point = crossing.point;
    return m;
}

} // namespace offset_detail
