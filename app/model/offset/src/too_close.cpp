#include "offset/too_close.h"

#include "segment_grid_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using offset_detail::GridSegment;
using offset_detail::SegmentGrid;

constexpr float kTooCloseFlatness = 0.01f;

} // namespace

double DistanceToSegment(qm::PointF q, qm::PointF a, qm::PointF b)
{
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    const double sx = static_cast<double>(q.x) - a.x, sy = static_cast<double>(q.y) - a.y;
    if (sx * ex + sy * ey <= 0)
        return std::hypot(sx, sy);
    const double tx = static_cast<double>(b.x) - q.x, ty = static_cast<double>(b.y) - q.y;
    if (tx * ex + ty * ey <= 0)
        return std::hypot(tx, ty);
    return std::fabs(ex * ty - ey * tx) / std::hypot(ex, ey);
}

double TooCloseLimit(float distance)
{
    const double d = distance;
    return d - std::max(0.02 * d, 0.02);
}

bool IsPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance)
{
    const double limit = TooCloseLimit(distance);
    if (!(limit > 0) || vertices.size() < 2 || points.empty())
        return false;
    std::vector<GridSegment> segments;
    segments.reserve(vertices.size() - 1);
    double extent = 0.0;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        segments.push_back({vertices[k - 1], vertices[k]});
        extent = std::max({extent, std::fabs(static_cast<double>(vertices[k].x)), std::fabs(static_cast<double>(vertices[k].y))});
    }
    const SegmentGrid grid(segments, 1e-6 * (1.0 + extent), limit);
    for (qm::PointF q : points) {
        const bool near = grid.AnyInBox(q.x - limit, q.y - limit, q.x + limit, q.y + limit, [&](std::uint32_t i) {
            return DistanceToSegment(q, segments[i].a, segments[i].b) < limit;
        });
        if (near)
            return true;
    }
    return false;
}

bool IsOffsetTooClose(const CShape& shape, std::span<const qm::PointF> vertices, float distance)
{
    qm::Path flat = shape.GetPath();
    flat.Flatten(kTooCloseFlatness);
    return IsPolylineTooClose(flat.Points(), vertices, distance);
}
