#include "offset/too_close.h"

#include "segment_grid_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace {

using offset_detail::GridSegment;
using offset_detail::SegmentGrid;

constexpr float kTooCloseFlatness = 0.01f;

} // namespace

namespace offset_detail {

// A source segment with its ends and direction in doubles, and the bounds
// of the squared cross product that decide a point beside its middle (see
// SurelyWithin).
struct SourceSegment {
    double ax, ay, bx, by, ex, ey;
    double middleNear, middleFar;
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
int SurelyWithin(qm::PointF q, const offset_detail::SourceSegment& g, Bounds ends)
{
    const double ex = g.ex, ey = g.ey;
    const double sx = static_cast<double>(q.x) - g.ax, sy = static_cast<double>(q.y) - g.ay;
    if (sx * ex + sy * ey <= 0)
        return Decide(sx * sx + sy * sy, ends);
    const double tx = g.bx - q.x, ty = g.by - q.y;
    if (tx * ex + ty * ey <= 0)
        return Decide(tx * tx + ty * ty, ends);
    const double c = ex * ty - ey * tx;
    return Decide(c * c, {g.middleNear, g.middleFar});
}

// The source segments in the grid's cell order, field by field (see
// SourceSegment), each field one longer than the entries so that a pair
// read at the last entry stays inside.
enum Field { kAx, kAy, kBx, kBy, kEx, kEy, kMiddleNear, kMiddleFar, kFields };

// Whether a point is surely within the limit of one of a run of entries
// (1), surely not of any (0), or too near the limit of one to tell (-1):
// SurelyWithin for each, two at a time, with no early way out that the
// processor would have to guess. Without two-lane doubles, -1: each
// segment is asked on its own.
class RunTest {
public:
#if defined(__SSE2__)
    RunTest(const double* lanes, std::size_t stride, Bounds ends)
        : lanes_(lanes), stride_(stride), endsNear_(_mm_set1_pd(ends.near)), endsFar_(_mm_set1_pd(ends.far))
    {
    }

    void SetPoint(qm::PointF q)
    {
        qx_ = _mm_set1_pd(q.x);
        qy_ = _mm_set1_pd(q.y);
    }

    int operator()(std::uint32_t begin, std::uint32_t end) const
    {
        const __m128d zero = _mm_setzero_pd();
        __m128d within = zero, unsure = zero;
        // Takes a where m is set, b elsewhere.
        const auto select = [](__m128d m, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); };
        for (std::uint32_t k = begin; k < end; k += 2) {
            const auto field = [&](Field f) { return _mm_loadu_pd(lanes_ + f * stride_ + k); };
            const __m128d ex = field(kEx), ey = field(kEy);
            const __m128d sx = _mm_sub_pd(qx_, field(kAx)), sy = _mm_sub_pd(qy_, field(kAy));
            const __m128d tx = _mm_sub_pd(field(kBx), qx_), ty = _mm_sub_pd(field(kBy), qy_);
            const __m128d beforeStart = _mm_cmple_pd(_mm_add_pd(_mm_mul_pd(sx, ex), _mm_mul_pd(sy, ey)), zero);
            const __m128d pastEnd =
                _mm_andnot_pd(beforeStart, _mm_cmple_pd(_mm_add_pd(_mm_mul_pd(tx, ex), _mm_mul_pd(ty, ey)), zero));
            const __m128d ends2 = select(beforeStart, _mm_add_pd(_mm_mul_pd(sx, sx), _mm_mul_pd(sy, sy)),
                                         _mm_add_pd(_mm_mul_pd(tx, tx), _mm_mul_pd(ty, ty)));
            const __m128d c = _mm_sub_pd(_mm_mul_pd(ex, ty), _mm_mul_pd(ey, tx));
            const __m128d atEnd = _mm_or_pd(beforeStart, pastEnd);
            const __m128d d2 = select(atEnd, ends2, _mm_mul_pd(c, c));
            const __m128d in = _mm_cmplt_pd(d2, select(atEnd, endsNear_, field(kMiddleNear)));
            const __m128d out = _mm_cmpgt_pd(d2, select(atEnd, endsFar_, field(kMiddleFar)));
            // A pair that reaches past the end counts its first entry alone.
            const __m128d valid = k + 1 < end ? _mm_cmpeq_pd(zero, zero) : _mm_castsi128_pd(_mm_set_epi64x(0, -1));
            within = _mm_or_pd(within, _mm_and_pd(in, valid));
            unsure = _mm_or_pd(unsure, _mm_andnot_pd(_mm_or_pd(in, out), valid));
        }
        return _mm_movemask_pd(within) != 0 ? 1 : _mm_movemask_pd(unsure) != 0 ? -1 : 0;
    }

private:
    const double* lanes_;
    std::size_t stride_;
    __m128d endsNear_, endsFar_;
    __m128d qx_ = _mm_setzero_pd(), qy_ = _mm_setzero_pd();
#else
    RunTest(const double*, std::size_t, Bounds) {}
    void SetPoint(qm::PointF) {}
    int operator()(std::uint32_t, std::uint32_t) const { return -1; }
#endif
};

} // namespace

TooCloseTest::TooCloseTest(std::span<const qm::PointF> vertices, float distance)
    : vertices_(vertices), limit_(TooCloseLimit(distance))
{
    if (!(limit_ > 0) || vertices.size() < 2)
        return;
    std::vector<GridSegment> segments;
    segments.reserve(vertices.size() - 1);
    double extent = 0.0;
    segments_.reserve(vertices.size() - 1);
    const double limit2 = limit_ * limit_;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        const qm::PointF a = vertices[k - 1], b = vertices[k];
        segments.push_back({a, b});
        const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
        const Bounds middle = SquaredBounds(limit2, ex * ex + ey * ey);
        segments_.push_back({a.x, a.y, b.x, b.y, ex, ey, middle.near, middle.far});
        extent = std::max(std::max(extent, std::fabs(static_cast<double>(b.x))), std::fabs(static_cast<double>(b.y)));
    }
    grid_ = std::make_unique<SegmentGrid>(segments, 1e-6 * (1.0 + extent), limit_);
    const std::span<const std::uint32_t> entries = grid_->Entries();
    laneStride_ = entries.size() + 1;
    lanes_ = std::make_unique_for_overwrite<double[]>(kFields * laneStride_);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const offset_detail::SourceSegment& g = segments_[entries[k]];
        const double fields[kFields] = {g.ax, g.ay, g.bx, g.by, g.ex, g.ey, g.middleNear, g.middleFar};
        for (int f = 0; f < kFields; ++f)
            lanes_[f * laneStride_ + k] = fields[f];
    }
    for (int f = 0; f < kFields; ++f)
        lanes_[f * laneStride_ + entries.size()] = 0.0;
}

TooCloseTest::~TooCloseTest() = default;

bool TooCloseTest::operator()(std::span<const qm::PointF> points) const
{
    if (!grid_)
        return false;
    const double limit = limit_, limit2 = limit * limit;
    const Bounds ends = SquaredBounds(limit2, 1);
    const std::span<const std::uint32_t> indices = grid_->Entries();
    RunTest runTest(lanes_.get(), laneStride_, ends);
    for (qm::PointF q : points) {
        runTest.SetPoint(q);
        // DistanceToSegment(q, a, b) < limit, with squared distances
        // deciding the clear cases and the distance itself the rest.
        const auto within = [&](std::uint32_t i) {
            const int sure = SurelyWithin(q, segments_[i], ends);
            return sure >= 0 ? sure == 1 : DistanceToSegment(q, vertices_[i], vertices_[i + 1]) < limit;
        };
        // A run of a row's cells at once; one too near the limit to tell
        // is gone over again segment by segment.
        const auto runWithin = [&](std::uint32_t begin, std::uint32_t end) {
            const int sure = runTest(begin, end);
            return sure >= 0 ? sure == 1 : std::any_of(indices.begin() + begin, indices.begin() + end, within);
        };
        const bool near = std::isfinite(q.x) && std::isfinite(q.y)
                              ? grid_->AnyRunNear(q.x, q.y, limit, runWithin)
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
    std::vector<qm::PointF> flat;
    path.FlattenedPoints(kTooCloseFlatness, flat);
    return (*this)(flat);
}

bool IsPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance)
{
    return TooCloseTest(vertices, distance)(points);
}

bool IsOffsetTooClose(const CShape& shape, std::span<const qm::PointF> vertices, float distance)
{
    return TooCloseTest(vertices, distance)(shape);
}
