#include "stray_pieces_p.h"

#include "joining/join_curves.h"
#include "segment_grid_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace offset_detail {

namespace {

constexpr float kEndsMeet = 0.001f;      // crossing points are rounded to floats
constexpr float kEndsNearlyMeet = 0.01f; // the crossing search thins its outlines at 0.01
constexpr float kFlatness = 0.001f;
constexpr double kRoundingSlack = 0.002;
constexpr double kTwoPi = 6.283185307179586;

double Cross(qm::PointF o, qm::PointF p, qm::PointF q)
{
    return (static_cast<double>(p.x) - o.x) * (static_cast<double>(q.y) - o.y) -
           (static_cast<double>(p.y) - o.y) * (static_cast<double>(q.x) - o.x);
}

// The squared distance from q to the segment a-b.
double SquaredDistanceToSegment(qm::PointF q, qm::PointF a, qm::PointF b)
{
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    const double sx = static_cast<double>(q.x) - a.x, sy = static_cast<double>(q.y) - a.y;
    if (sx * ex + sy * ey <= 0)
        return sx * sx + sy * sy;
    const double tx = static_cast<double>(b.x) - q.x, ty = static_cast<double>(b.y) - q.y;
    if (tx * ex + ty * ey <= 0)
        return tx * tx + ty * ty;
    const double c = ex * ty - ey * tx;
    return c * c / (ex * ex + ey * ey);
}

// True when segments a-b and c-e cross: each has the other's ends on
// either side of it.
bool SegmentsCross(qm::PointF a, qm::PointF b, qm::PointF c, qm::PointF e)
{
    const auto opposite = [](double u, double v) { return (u > 0 && v < 0) || (u < 0 && v > 0); };
    return opposite(Cross(c, e, a), Cross(c, e, b)) && opposite(Cross(a, b, c), Cross(a, b, e));
}

// True when segments a-b and c-e come nearer than the limit (whose square
// is given): they cross, or an end lies that near the other segment.
bool SegmentsWithin(qm::PointF a, qm::PointF b, qm::PointF c, qm::PointF e, double limit2)
{
    if (SegmentsCross(a, b, c, e))
        return true;
    return SquaredDistanceToSegment(a, c, e) < limit2 || SquaredDistanceToSegment(b, c, e) < limit2 ||
           SquaredDistanceToSegment(c, a, b) < limit2 || SquaredDistanceToSegment(e, a, b) < limit2;
}

// Whether the boxes lie more than `gap` apart along x or y.
bool BoxesApart(const SegmentBox& p, const SegmentBox& q, double gap)
{
    return p.x0 - q.x1 > gap || q.x0 - p.x1 > gap || p.y0 - q.y1 > gap || q.y0 - p.y1 > gap;
}

std::vector<qm::PointF> FlatPoints(const CShape& shape, float flatness)
{
    std::vector<qm::PointF> flat;
    shape.GetPath().FlattenedPoints(flatness, flat);
    return flat;
}

double Length(std::span<const qm::PointF> p)
{
    double len = 0.0;
    for (std::size_t k = 1; k < p.size(); ++k)
        len += std::hypot(static_cast<double>(p[k].x) - p[k - 1].x, static_cast<double>(p[k].y) - p[k - 1].y);
    return len;
}

} // namespace

SegmentsTooClose::SegmentsTooClose(std::span<const qm::PointF> vertices, double limit) : vertices_(vertices), limit_(limit) {}

SegmentsTooClose::~SegmentsTooClose() = default;

bool SegmentsTooClose::operator()(std::span<const qm::PointF> points) const
{
    if (!(limit_ > 0) || vertices_.size() < 2)
        return false;
    if (!grid_ && boxes_.empty()) {
        std::vector<GridSegment> segments;
        double extent = 0.0;
        for (std::size_t k = 0; k < vertices_.size(); ++k) {
            if (k > 0) {
                segments.push_back({vertices_[k - 1], vertices_[k]});
                boxes_.push_back(BoxOf(segments.back()));
            }
            extent = std::max({extent, std::fabs(static_cast<double>(vertices_[k].x)), std::fabs(static_cast<double>(vertices_[k].y))});
        }
        // A source out of float range has no grid: every segment is asked.
        if (std::isfinite(extent))
            grid_ = std::make_unique<SegmentGrid>(segments, 1e-6 * (1.0 + extent), limit_);
    }
    const double limit = limit_, limit2 = limit * limit;
    // Segments whose boxes lie further apart than this have no end within
    // the limit of the other: the margin is far above the rounding of the
    // squared distances.
    const double apart = grid_ ? limit + grid_->Margin() : std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < points.size(); ++k) {
        const qm::PointF a = points[k - 1], b = points[k];
        const SegmentBox box = BoxOf({a, b});
        const auto within = [&](std::uint32_t j) {
            const qm::PointF c = vertices_[j], e = vertices_[j + 1];
            return BoxesApart(box, boxes_[j], apart) ? SegmentsCross(a, b, c, e) : SegmentsWithin(a, b, c, e, limit2);
        };
        if (!grid_) {
            for (std::uint32_t j = 0; j < boxes_.size(); ++j)
                if (within(j))
                    return true;
            continue;
        }
        // Long segments are asked about in parts of about the limit (64 at
        // the most), so that each box stays small.
        const double len = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        const int parts = static_cast<int>(std::clamp(len / limit, 1.0, 64.0));
        for (int i = 0; i < parts; ++i) {
            const double t0 = static_cast<double>(i) / parts, t1 = static_cast<double>(i + 1) / parts;
            const double x0 = a.x + (b.x - a.x) * t0, y0 = a.y + (b.y - a.y) * t0;
            const double x1 = a.x + (b.x - a.x) * t1, y1 = a.y + (b.y - a.y) * t1;
            if (grid_->AnyInBox(std::min(x0, x1) - limit, std::min(y0, y1) - limit, std::max(x0, x1) + limit,
                                std::max(y0, y1) + limit, within))
                return true;
        }
    }
    return false;
}

bool SegmentsTooClose::operator()(const CShape& shape, float flatness) const
{
    const auto types = shape.GetPath().Types();
    if (std::none_of(types.begin(), types.end(), [](std::uint8_t t) { return qm::PointKind(t) == qm::kPointBezier; }))
        return (*this)(shape.GetPath().Points());
    return (*this)(FlatPoints(shape, flatness));
}

void SettleOpenResults(std::vector<CShape*>& results, std::span<const qm::PointF> vertices, float distance)
{
    std::vector<CShape*> open;
    for (CShape* s : results)
        if (!s->IsClosed())
            open.push_back(s);
    if (open.empty())
        return;
    JoinedShapes joined = JoinCurves(kEndsMeet, open);
    std::unordered_set<const CShape*> gone(joined.absorbed.begin(), joined.absorbed.end());
    for (CShape* s : joined.absorbed)
        delete s;
    const SegmentsTooClose inside(vertices, static_cast<double>(distance) - kRoundingSlack);
    for (CShape* s : joined.shapes) {
        if (s->IsClosed())
            continue;
        const std::vector<qm::PointF> points = FlatPoints(*s, kFlatness);
        const bool shortPiece = Length(points) < kTwoPi * distance;
        if (!shortPiece && points.size() > 2 && EndsMatch(points.front(), points.back(), kEndsNearlyMeet)) {
            s->CloseFigure();
        } else if (shortPiece || inside(points)) {
            gone.insert(s);
            delete s;
        }
    }
    std::erase_if(results, [&](const CShape* s) { return gone.count(s) != 0; });
}

} // namespace offset_detail
