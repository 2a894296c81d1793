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

namespace offset_detail {

// A source segment with its ends and direction in doubles.
struct SourceSegment {
    double ax, ay, bx, by, ex, ey;
};

} // namespace offset_detail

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
    segments_.reserve(vertices.size() - 1);
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        const qm::PointF a = vertices[k - 1], b = vertices[k];
        segments.push_back({a, b});
        segments_.push_back({a.x, a.y, b.x, b.y, static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y});
        extent = std::max(std::max(extent, std::fabs(static_cast<double>(b.x))), std::fabs(static_cast<double>(b.y)));
    }
    grid_ = std::make_unique<SegmentGrid>(segments, 1e-6 * (1.0 + extent), limit_);
}

TooCloseTest::~TooCloseTest() = default;

namespace {

constexpr double kSure = 1e-9;

// Squared distances below `near` are surely within the limit, those above
// `far` surely not; the limit itself decides between them.
struct Bounds {
    double near, far;
};

Bounds SquaredBounds(double limit2, double scale)
{
    return {limit2 * scale * (1 - kSure), limit2 * scale * (1 + kSure)};
}

int Decide(double d2, Bounds b) { return d2 < b.near ? 1 : d2 > b.far ? 0 : -1; }

// Whether q is surely within the limit of the segment (1), surely not (0),
// or too near the limit to tell from squared distances (-1).
int SurelyWithin(qm::PointF q, const offset_detail::SourceSegment& g, double limit2, Bounds ends)
{
    const double ex = g.ex, ey = g.ey;
    const double sx = static_cast<double>(q.x) - g.ax, sy = static_cast<double>(q.y) - g.ay;
    if (sx * ex + sy * ey <= 0)
        return Decide(sx * sx + sy * sy, ends);
    const double tx = g.bx - q.x, ty = g.by - q.y;
    if (tx * ex + ty * ey <= 0)
        return Decide(tx * tx + ty * ty, ends);
    const double c = ex * ty - ey * tx;
    return Decide(c * c, SquaredBounds(limit2, ex * ex + ey * ey));
}

} // namespace

bool TooCloseTest::operator()(std::span<const qm::PointF> points) const
{
    if (!grid_)
        return false;
    const double limit = limit_, limit2 = limit * limit;
    const Bounds ends = SquaredBounds(limit2, 1);
    for (qm::PointF q : points) {
        // DistanceToSegment(q, a, b) < limit, with squared distances
        // deciding the clear cases and the distance itself the rest.
        const auto within = [&](std::uint32_t i) {
            const int sure = SurelyWithin(q, segments_[i], limit2, ends);
            return sure >= 0 ? sure == 1 : DistanceToSegment(q, vertices_[i], vertices_[i + 1]) < limit;
        };
        const bool near = std::isfinite(q.x) && std::isfinite(q.y)
                              ? grid_->AnyNear(q.x, q.y, limit, within)
                              : grid_->AnyInBox(q.x - limit, q.y - limit, q.x + limit, q.y + limit, within);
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
