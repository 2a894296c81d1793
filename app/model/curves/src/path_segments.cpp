/*
 * Finds which segment of a path lies under a point, given the path as parallel point and type
 * arrays. FindSegmentAt walks the points once, passing each line to OnLine and each completed
 * group of three curve points to OnCurve. At the end of a figure that closes, it also tries the
 * straight edge back to the figure's start. Segments are tried in path order and the first match
 * returns, so where two overlap the earlier one wins, even if the other is nearer.
 */
#include "curves/path_segments.h"

#include "curves/bezier.h"

#include <algorithm>
#include <cmath>

namespace {

// The foot parameter of (x, y) on a-b when it lies within half the pen of
// the segment, between its ends.
std::optional<double> OnLine(qm::PointF a, qm::PointF b, float x, float y, float penWidth)
{
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y, len2 = vx * vx + vy * vy;
    // A segment without length has no direction and would divide 0 by 0 below, so it can't be hit.
    if (len2 == 0.0)
        return std::nullopt;
    const double t = ((x - double(a.x)) * vx + (y - double(a.y)) * vy) / len2;
    if (t < 0.0 || t > 1.0)
        return std::nullopt;
    const double dx = a.x + t * vx - x, dy = a.y + t * vy - y;
    // Squared distances save a root. With a pen of 3 the foot may be 1.5 away, 2.25 squared.
    if (dx * dx + dy * dy > penWidth * penWidth / 4.0)
        return std::nullopt;
    return t;
}

std::optional<double> OnCurve(std::span<const qm::PointF, 4> c, float x, float y, float penWidth)
{
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3])
        return std::nullopt;
    qm::Path probe;
    probe.AddBeziers(c);
    if (!probe.IsOutlineVisible(x, y, penWidth))
        return std::nullopt;
    double t = 0.0;
    if (FindBezierParam(c, x, y, t) == 0) {
        // Very short curves: the nearest end.
        const double d0 = std::hypot(c[0].x - x, c[0].y - y), d3 = std::hypot(c[3].x - x, c[3].y - y);
        t = d0 <= d3 ? 0.0 : 1.0;
    }
    return t;
}

} // namespace

std::optional<SegmentHit> FindSegmentAt(std::span<const qm::PointF> points, std::span<const std::uint8_t> types,
                                        float x, float y, float penWidth)
{
    const std::size_t n = std::min(points.size(), types.size());
    std::size_t first = 0;
    int run = 0;
    const auto hit = [](std::size_t from, std::size_t to, SegmentKind kind, bool closing, double t) {
        return SegmentHit{static_cast<int>(to), static_cast<int>(from), kind, closing, t};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = qm::PointKind(types[i]);
        if (i == 0 || kind == qm::kPointStart) {
            first = i;
            run = 0;
        } else if (kind == qm::kPointLine) {
            // A line ends a sequence of curves, so counting in threes starts again.
            run = 0;
            if (const auto t = OnLine(points[i - 1], points[i], x, y, penWidth))
                return hit(i - 1, i, SegmentKind::Line, false, *t);
        } else if (++run % 3 == 0 && i >= first + 3) {
            if (const auto t = OnCurve(std::span<const qm::PointF, 4>(points.data() + i - 3, 4), x, y, penWidth))
                return hit(i - 3, i, SegmentKind::Curve, false, *t);
        }
        const bool figureEnds = i + 1 == n || qm::PointKind(types[i + 1]) == qm::kPointStart;
        // The closing edge is reported with the last point as its start and the figure's first as
        // its end, so index is below from.
        if (figureEnds && qm::ClosesFigure(types[i]) && i > first)
            if (const auto t = OnLine(points[i], points[first], x, y, penWidth))
                return hit(i, first, SegmentKind::Line, true, *t);
    }
    return std::nullopt;
}
