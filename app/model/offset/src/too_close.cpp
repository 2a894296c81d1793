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
    listedIn_.assign(segments.size(), 0);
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
    // Points are taken in windows of half-width `limit`: each window lists
    // once the segments whose boxes come within `reach` of it, and its
    // points try those alone. No point of a segment comes nearer than its
    // box.
    const double half = limit;
    const double reach = limit * (1 + 1e-9) + grid_->Margin();
    double wx0 = 1, wy0 = 1, wx1 = 0, wy1 = 0; // empty
    for (qm::PointF q : points) {
        const double x = q.x, y = q.y;
        if (!(x >= wx0 && x <= wx1 && y >= wy0 && y <= wy1)) {
            wx0 = x - half, wy0 = y - half, wx1 = x + half, wy1 = y + half;
            ListNear(wx0 - reach, wy0 - reach, wx1 + reach, wy1 + reach);
        }
        for (const NearSegment& s : near_) {
            if (x < s.x0 - reach || x > s.x1 + reach || y < s.y0 - reach || y > s.y1 + reach)
                continue;
            if (Within(q, vertices_[s.index], vertices_[s.index + 1], limit))
                return true;
        }
    }
    return false;
}

void TooCloseTest::ListNear(double x0, double y0, double x1, double y1) const
{
    near_.clear();
    if (++window_ == 0) {
        std::fill(listedIn_.begin(), listedIn_.end(), 0);
        window_ = 1;
    }
    grid_->AnyInBox(x0, y0, x1, y1, [&](std::uint32_t i) {
        if (listedIn_[i] == window_)
            return false;
        listedIn_[i] = window_;
        const qm::PointF a = vertices_[i], b = vertices_[i + 1];
        const NearSegment s{std::min<double>(a.x, b.x), std::min<double>(a.y, b.y), std::max<double>(a.x, b.x),
                            std::max<double>(a.y, b.y), i};
        if (s.x0 <= x1 && s.x1 >= x0 && s.y0 <= y1 && s.y1 >= y0)
            near_.push_back(s);
        return false;
    });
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
