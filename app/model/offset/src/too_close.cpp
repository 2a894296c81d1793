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

TooCloseTest::TooCloseTest(std::span<const qm::PointF> vertices, float distance)
    : vertices_(vertices), limit_(TooCloseLimit(distance))
{
    if (!(limit_ > 0) || vertices.size() < 2)
        return;
    std::vector<GridSegment> segments;
    segments.reserve(vertices.size() - 1);
    double extent = 0.0;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        segments.push_back({vertices[k - 1], vertices[k]});
        extent = std::max({extent, std::fabs(static_cast<double>(vertices[k].x)), std::fabs(static_cast<double>(vertices[k].y))});
    }
    grid_ = std::make_unique<SegmentGrid>(segments, 1e-6 * (1.0 + extent), limit_);
}

TooCloseTest::~TooCloseTest() = default;

namespace {

// DistanceToSegment(q, a, b) < limit, with squared distances deciding the
// clear cases and the distance itself the rest.
bool Within(qm::PointF q, qm::PointF a, qm::PointF b, double limit)
{
    constexpr double kSure = 1e-9;
    const double limit2 = limit * limit;
    const auto decide = [&](double d2, double scale) {
        if (d2 < limit2 * scale * (1 - kSure))
            return 1;
        if (d2 > limit2 * scale * (1 + kSure))
            return 0;
        return -1;
    };
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    const double sx = static_cast<double>(q.x) - a.x, sy = static_cast<double>(q.y) - a.y;
    int sure;
    if (sx * ex + sy * ey <= 0) {
        sure = decide(sx * sx + sy * sy, 1);
    } else {
        const double tx = static_cast<double>(b.x) - q.x, ty = static_cast<double>(b.y) - q.y;
        if (tx * ex + ty * ey <= 0) {
            sure = decide(tx * tx + ty * ty, 1);
        } else {
            const double c = ex * ty - ey * tx;
            sure = decide(c * c, ex * ex + ey * ey);
        }
    }
    return sure >= 0 ? sure == 1 : DistanceToSegment(q, a, b) < limit;
}

} // namespace

bool TooCloseTest::operator()(std::span<const qm::PointF> points) const
{
    if (!grid_)
        return false;
    const double limit = limit_;
    for (qm::PointF q : points) {
        const bool near = grid_->AnyInBox(q.x - limit, q.y - limit, q.x + limit, q.y + limit, [&](std::uint32_t i) {
            return Within(q, vertices_[i], vertices_[i + 1], limit);
        });
        if (near)
            return true;
    }
    return false;
}

bool TooCloseTest::operator()(const CShape& shape) const
{
    const qm::Path& path = shape.GetPath();
    const auto types = path.Types();
    // Flattening leaves a path without curves as it is.
    if (std::none_of(types.begin(), types.end(), [](std::uint8_t t) { return qm::PointKind(t) == qm::kPointBezier; }))
        return (*this)(path.Points());
    qm::Path flat = path;
    flat.Flatten(kTooCloseFlatness);
    return (*this)(flat.Points());
}

bool IsPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance)
{
    return TooCloseTest(vertices, distance)(points);
}

bool IsOffsetTooClose(const CShape& shape, std::span<const qm::PointF> vertices, float distance)
{
    return TooCloseTest(vertices, distance)(shape);
}
