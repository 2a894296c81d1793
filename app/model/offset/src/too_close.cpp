#include "offset/too_close.h"

#include "segment_grid_p.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define QM_TOO_CLOSE_AVX2 1
#endif
#include <limits>
#include <optional>
#include <vector>

namespace {

using offset_detail::FloatFilter;
using offset_detail::SegmentRunGrid;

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

namespace {

constexpr double kSure = 1e-9;

// Squared distances below `near` are surely within the limit, those above
// `far` surely not; the limit itself decides between them. The squares
// come within a few roundings of the distances that DistanceToSegment
// finds with the same differences, dot and cross products.
struct Bounds {
    double near, far;
};

Bounds SquaredBounds(double limit2) { return {limit2 * (1 - kSure), limit2 * (1 + kSure)}; }

// Whether q comes nearer than the limit to a segment of its cell: the
// squared distances of the kernels where they are sure, the distance
// itself where they are not.
bool PointTooClose(const SegmentRunGrid& grid, std::span<const qm::PointF> vertices, double limit, qm::PointF q,
                   const Bounds& bounds)
{
    const double x = q.x, y = q.y;
    for (const SegmentRunGrid::Run run : grid.RunsAt(x, y))
        for (std::uint32_t i = run.begin; i < run.end; ++i) {
            const qm::PointF a = vertices[i], b = vertices[i + 1];
            const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
            const double sx = x - a.x, sy = y - a.y;
            const double tx = b.x - x, ty = b.y - y;
            const double c = ex * ty - ey * tx;
            const double d2 = sx * ex + sy * ey <= 0   ? sx * sx + sy * sy
                              : tx * ex + ty * ey <= 0 ? tx * tx + ty * ty
                                                       : c * c * (1 / (ex * ex + ey * ey));
            if (d2 < bounds.near)
                return true;
            if (!(d2 > bounds.far) && DistanceToSegment(q, a, b) < limit)
                return true;
        }
    return false;
}

// The source segments in order, field by field: the ends, the direction,
// and the inverse of its squared length, which turns the squared cross
// product of a point beside the middle into its squared distance. Each
// field has kPad entries more, far from everything, so that a run may be
// read in whole vectors: the entries read past a run's end are source
// segments too, or far away.
enum Field { kAx, kAy, kBx, kBy, kEx, kEy, kInverse2, kFields };
constexpr std::size_t kPad = 3;
constexpr double kFarAway = 1e100;

// A point's test against every segment of its cell: whether it is surely
// within the limit of one (1), surely not of any (0), or too near the
// limit of one to tell (-1). Each kernel goes over the points from `from`
// and returns the first that is not surely clear, with its answer.
struct Scan {
    std::size_t index;
    int answer;
};

// The float lanes hold the start, the direction and the inverse of the
// squared length of each segment, field by field, with kFloatPad entries
// more, read by the last vector of a run; a far pad's squared distance is
// large but finite.
enum FloatField { kFloatAx, kFloatAy, kFloatEx, kFloatEy, kFloatInverse2, kFloatFields };
constexpr std::size_t kFloatPad = 7;
constexpr float kFloatFarAway = 0x1p40f;

// The float prefilter, and why it never changes an answer.
//
// Let q be a point and a-b a segment, all coordinates floats; s = q - a and
// e = b - a exactly, and D the distance from q to the segment. ScanFloats
// takes the point a + t e of the segment with t the parameter of q's foot,
// clamped to [0, 1], and the squared distance d2f from q to it, each
// operation in floats rounded once (|delta| <= u = 2^-24; no fused
// multiply-add). Coordinates lie within 2^20 and |e|^2 >= 2^-40 (shorter
// segments get not-a-number fields, never clear; for e = 0 the parameter
// is 0 and d2f the start's), so nothing overflows; underflow adds at most
// 2^-149 an operation, far below the slack `tiny` of the threshold
// (limit >= 2^-20).
//  - The float dot product is within 3.01u |s||e| of s.e (Cauchy-Schwarz),
//    the float inverse within 5.01u of 1/|e|^2, so the float parameter is
//    within 9.1u |s|/|e| of the exact one, and clamping keeps that. With
//    P(t) = s - t e, |P(tf)| <= |P(t)| + |tf - t||e| <= D + 9.1u |s|.
//  - The float difference s - tf e is within (1 + u)(u|s| + 2.01u|e|) +
//    u|P(tf)| of P(tf), and sqrt(d2f) within a factor 1 + 1.6u of its length.
// Hence sqrt(d2f) <= D(1 + 2.7u) + 12.3u span, where span, the diagonal of
// the box that holds q and every vertex, bounds |s| and |e|. A segment with
//    d2f > clear2 >= (limit (1 + kappa)(1 + 2.7u) + 12.3u span + tiny)^2
// has D > limit (1 + kappa). The double kernels see it the same way: their
// d2 takes the start, the end, or the squared cross product over |e|^2,
// each operation rounded once (u = 2^-53; a difference of floats is rounded
// at most once). A start or end is taken only when q is exactly beyond it
// or its dot product within 3.01u |s||e| of 0, where the distance to it
// differs from D by a relative 3.1u at most; the cross product is within
// 3.02u |e||t| + u|c| of the exact one, so the line distance within
// 4.6u D + 3.02u span. So their d2 >= (D(1 - 5.1u) - 3.02u span)^2 (1 - 2u)
// lies above the squared bound `far`, and DistanceToSegment, with the same
// products and the length's square root within an ulp, at least at the
// limit, as long as 4.01u span <= kappa limit / 4, which is checked. A
// point cleared by the floats is surely clear of every lane of its cell for
// the double kernels too, and they would have passed over it.
constexpr double kKappa = 0x1p-16;
constexpr double kFloatRange = 0x1p20;

std::optional<offset_detail::FloatFilter> MakeFloatFilter(const offset_detail::SegmentBox& box, double limit)
{
    const double reach = 4 * limit;
    const double x0 = box.x0 - reach, y0 = box.y0 - reach, x1 = box.x1 + reach, y1 = box.y1 + reach;
    if (!(limit >= 0x1p-20) || !(std::max({-x0, -y0, x1, y1}) <= kFloatRange))
        return std::nullopt;
    const double span = std::hypot(x1 - x0, y1 - y0) * (1 + 1e-9);
    if (!(4.01 * 0x1p-53 * span <= kKappa * limit / 4))
        return std::nullopt;
    constexpr double u = 0x1p-24, tiny = 0x1p-100;
    const double root = limit * (1 + kKappa) * (1 + 2.7 * u) + 12.3 * u * span + tiny;
    const double clear2 = root * root * (1 + 1e-12);
    float bound = static_cast<float>(clear2);
    if (bound < clear2)
        bound = std::nextafter(bound, std::numeric_limits<float>::infinity());
    // The box in floats, rounded inwards.
    const auto inward = [](double v, bool up) {
        float f = static_cast<float>(v);
        if (up ? f < v : f > v)
            f = std::nextafter(f, up ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
        return f;
    };
    return offset_detail::FloatFilter{inward(x0, true), inward(y0, true), inward(x1, false), inward(y1, false), bound};
}

struct LaneView {
    const SegmentRunGrid& grid;
    const double* lanes;
    std::size_t stride;
    Bounds bounds;
};

// Where each field starts.
struct Fields {
    explicit Fields(const LaneView& v)
        : ax(v.lanes + kAx * v.stride), ay(v.lanes + kAy * v.stride), bx(v.lanes + kBx * v.stride),
          by(v.lanes + kBy * v.stride), ex(v.lanes + kEx * v.stride), ey(v.lanes + kEy * v.stride),
          inverse2(v.lanes + kInverse2 * v.stride)
    {
    }
    const double *ax, *ay, *bx, *by, *ex, *ey, *inverse2;
};

// With two-lane doubles, or one segment at a time.
Scan ScanNarrow(const LaneView& v, std::span<const qm::PointF> points, std::size_t from)
{
    const Fields f(v);
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), near = _mm_set1_pd(v.bounds.near), far = _mm_set1_pd(v.bounds.far);
    for (std::size_t i = from; i < points.size(); ++i) {
        const double x = points[i].x, y = points[i].y;
        const __m128d qx = _mm_set1_pd(x), qy = _mm_set1_pd(y);
        __m128d within = zero, unsure = zero;
        for (const SegmentRunGrid::Run run : v.grid.RunsAt(x, y))
            for (std::uint32_t k = run.begin; k < run.end; k += 2) {
                const __m128d ex = _mm_loadu_pd(f.ex + k), ey = _mm_loadu_pd(f.ey + k);
                const __m128d sx = _mm_sub_pd(qx, _mm_loadu_pd(f.ax + k));
                const __m128d sy = _mm_sub_pd(qy, _mm_loadu_pd(f.ay + k));
                const __m128d tx = _mm_sub_pd(_mm_loadu_pd(f.bx + k), qx);
                const __m128d ty = _mm_sub_pd(_mm_loadu_pd(f.by + k), qy);
                const __m128d beforeStart = _mm_cmple_pd(_mm_add_pd(_mm_mul_pd(sx, ex), _mm_mul_pd(sy, ey)), zero);
                const __m128d atEnd =
                    _mm_or_pd(beforeStart, _mm_cmple_pd(_mm_add_pd(_mm_mul_pd(tx, ex), _mm_mul_pd(ty, ey)), zero));
                const __m128d s2 = _mm_add_pd(_mm_mul_pd(sx, sx), _mm_mul_pd(sy, sy));
                const __m128d t2 = _mm_add_pd(_mm_mul_pd(tx, tx), _mm_mul_pd(ty, ty));
                const __m128d c = _mm_sub_pd(_mm_mul_pd(ex, ty), _mm_mul_pd(ey, tx));
                const __m128d m2 = _mm_mul_pd(_mm_mul_pd(c, c), _mm_loadu_pd(f.inverse2 + k));
                // Takes the ends' square at an end, the middle's elsewhere.
                const __m128d ends2 = _mm_or_pd(_mm_and_pd(beforeStart, s2), _mm_andnot_pd(beforeStart, t2));
                const __m128d d2 = _mm_or_pd(_mm_and_pd(atEnd, ends2), _mm_andnot_pd(atEnd, m2));
                const __m128d in = _mm_cmplt_pd(d2, near);
                within = _mm_or_pd(within, in);
                unsure = _mm_or_pd(unsure, _mm_andnot_pd(in, _mm_cmpngt_pd(d2, far)));
            }
        const int w = _mm_movemask_pd(within), u = _mm_movemask_pd(unsure);
        if ((w | u) != 0)
            return {i, w != 0 ? 1 : -1};
    }
#else
    for (std::size_t i = from; i < points.size(); ++i) {
        const double x = points[i].x, y = points[i].y;
        int answer = 0;
        for (const SegmentRunGrid::Run run : v.grid.RunsAt(x, y))
            for (std::uint32_t k = run.begin; k < run.end; ++k) {
                const double ex = f.ex[k], ey = f.ey[k];
                const double sx = x - f.ax[k], sy = y - f.ay[k];
                const double tx = f.bx[k] - x, ty = f.by[k] - y;
                const double c = ex * ty - ey * tx;
                const double d2 = sx * ex + sy * ey <= 0   ? sx * sx + sy * sy
                                  : tx * ex + ty * ey <= 0 ? tx * tx + ty * ty
                                                           : c * c * f.inverse2[k];
                if (d2 < v.bounds.near)
                    return {i, 1};
                if (!(d2 > v.bounds.far))
                    answer = -1;
            }
        if (answer != 0)
            return {i, answer};
    }
#endif
    return {points.size(), 0};
}

#if defined(QM_TOO_CLOSE_AVX2)
// The same with four-lane doubles, on processors that have them. The
// operations are those of the narrow kernel, one by one (no fused
// multiply-add).
__attribute__((target("avx2"))) Scan ScanWide(const LaneView& v, std::span<const qm::PointF> points, std::size_t from)
{
    const Fields f(v);
    const __m256d zero = _mm256_setzero_pd(), near = _mm256_set1_pd(v.bounds.near), far = _mm256_set1_pd(v.bounds.far);
    for (std::size_t i = from; i < points.size(); ++i) {
        const double x = points[i].x, y = points[i].y;
        const __m256d qx = _mm256_set1_pd(x), qy = _mm256_set1_pd(y);
        __m256d within = zero, unsure = zero;
        for (const SegmentRunGrid::Run run : v.grid.RunsAt(x, y))
            for (std::uint32_t k = run.begin; k < run.end; k += 4) {
                const __m256d ex = _mm256_loadu_pd(f.ex + k), ey = _mm256_loadu_pd(f.ey + k);
                const __m256d sx = _mm256_sub_pd(qx, _mm256_loadu_pd(f.ax + k));
                const __m256d sy = _mm256_sub_pd(qy, _mm256_loadu_pd(f.ay + k));
                const __m256d tx = _mm256_sub_pd(_mm256_loadu_pd(f.bx + k), qx);
                const __m256d ty = _mm256_sub_pd(_mm256_loadu_pd(f.by + k), qy);
                const __m256d beforeStart =
                    _mm256_cmp_pd(_mm256_add_pd(_mm256_mul_pd(sx, ex), _mm256_mul_pd(sy, ey)), zero, _CMP_LE_OQ);
                const __m256d atEnd = _mm256_or_pd(
                    beforeStart,
                    _mm256_cmp_pd(_mm256_add_pd(_mm256_mul_pd(tx, ex), _mm256_mul_pd(ty, ey)), zero, _CMP_LE_OQ));
                const __m256d s2 = _mm256_add_pd(_mm256_mul_pd(sx, sx), _mm256_mul_pd(sy, sy));
                const __m256d t2 = _mm256_add_pd(_mm256_mul_pd(tx, tx), _mm256_mul_pd(ty, ty));
                const __m256d c = _mm256_sub_pd(_mm256_mul_pd(ex, ty), _mm256_mul_pd(ey, tx));
                const __m256d m2 = _mm256_mul_pd(_mm256_mul_pd(c, c), _mm256_loadu_pd(f.inverse2 + k));
                const __m256d d2 = _mm256_blendv_pd(m2, _mm256_blendv_pd(t2, s2, beforeStart), atEnd);
                const __m256d in = _mm256_cmp_pd(d2, near, _CMP_LT_OQ);
                within = _mm256_or_pd(within, in);
                unsure = _mm256_or_pd(unsure, _mm256_andnot_pd(in, _mm256_cmp_pd(d2, far, _CMP_NGT_UQ)));
            }
        const int w = _mm256_movemask_pd(within), u = _mm256_movemask_pd(unsure);
        if ((w | u) != 0)
            return {i, w != 0 ? 1 : -1};
    }
    return {points.size(), 0};
}

// The x (or, one float on, y) of eight points in order.
__attribute__((target("avx2"))) __m256 EveryOther(const float* p)
{
    const __m256 mixed = _mm256_shuffle_ps(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(mixed), _MM_SHUFFLE(3, 1, 2, 0)));
}

// The float lanes of segments 0 to a multiple of eight, by the operations
// of TooCloseTest::FillFloatLanes; returns how many.
__attribute__((target("avx2"))) std::size_t FillFloatLanesWide(std::span<const qm::PointF> vertices, float* f,
                                                               std::size_t stride)
{
    const __m256 nan = _mm256_set1_ps(std::numeric_limits<float>::quiet_NaN()), zero = _mm256_setzero_ps();
    const __m256 shortest = _mm256_set1_ps(0x1p-40f), one = _mm256_set1_ps(1.0f);
    std::size_t k = 0;
    // The y of points k + 1 to k + 8 are read as sixteen floats from the
    // y of point k + 1: up to the x of point k + 9.
    for (; k + 10 <= vertices.size(); k += 8) {
        const float* a = &vertices[k].x;
        const float* b = &vertices[k + 1].x;
        const __m256 ax = EveryOther(a), ay = EveryOther(a + 1);
        const __m256 ex = _mm256_sub_ps(EveryOther(b), ax), ey = _mm256_sub_ps(EveryOther(b + 1), ay);
        const __m256 e2 = _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey));
        const __m256 point = _mm256_and_ps(_mm256_cmp_ps(ex, zero, _CMP_EQ_OQ), _mm256_cmp_ps(ey, zero, _CMP_EQ_OQ));
        const __m256 bad = _mm256_andnot_ps(point, _mm256_cmp_ps(e2, shortest, _CMP_NGE_UQ));
        _mm256_storeu_ps(f + kFloatAx * stride + k, ax);
        _mm256_storeu_ps(f + kFloatAy * stride + k, ay);
        _mm256_storeu_ps(f + kFloatEx * stride + k, _mm256_blendv_ps(ex, nan, bad));
        _mm256_storeu_ps(f + kFloatEy * stride + k, _mm256_blendv_ps(ey, nan, bad));
        _mm256_storeu_ps(f + kFloatInverse2 * stride + k, _mm256_blendv_ps(_mm256_div_ps(one, e2), nan, bad));
    }
    return k;
}

bool HasWideLanes()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The float prefilter: the fields of the lanes in floats, the box that a
// point must lie in to be asked, and the squared distance above which a
// segment is surely clear.
struct FloatView {
    const SegmentRunGrid& grid;
    const float* lanes;
    std::size_t stride;
    const FloatFilter& filter;
};

// The first point from `from` that the float lanes cannot clear: one
// outside the filter's box, or with a segment of its cell whose squared
// distance in floats is not above the threshold. The operations are those
// of the double kernels, in floats, one rounding each (no fused
// multiply-add); the threshold's bound is derived at FloatFilter.
__attribute__((target("avx2"))) std::size_t ScanFloats(const FloatView& v, std::span<const qm::PointF> points,
                                                       std::size_t from)
{
    const float* ax = v.lanes + kFloatAx * v.stride;
    const float* ay = v.lanes + kFloatAy * v.stride;
    const float* exs = v.lanes + kFloatEx * v.stride;
    const float* eys = v.lanes + kFloatEy * v.stride;
    const float* inverse2 = v.lanes + kFloatInverse2 * v.stride;
    const FloatFilter& b = v.filter;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), clear = _mm256_set1_ps(b.clear2);
    const __m128 low = _mm_set_ps(0.0f, 0.0f, b.y0, b.x0), high = _mm_set_ps(0.0f, 0.0f, b.y1, b.x1);
    for (std::size_t i = from; i < points.size(); ++i) {
        // The point as {x, y, 0, 0}, within the box (not-a-number fails).
        const __m128 q = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&points[i]));
        if (_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(q, low), _mm_cmple_ps(q, high))) != 0xf)
            return i;
        const float x = points[i].x, y = points[i].y;
        const __m256 qx = _mm256_broadcastss_ps(q), qy = _mm256_broadcastss_ps(_mm_shuffle_ps(q, q, 0x55));
        __m256 unclear = zero;
        for (const SegmentRunGrid::Run run : v.grid.RunsAt(x, y))
            for (std::uint32_t k = run.begin; k < run.end; k += 8) {
                const __m256 ex = _mm256_loadu_ps(exs + k), ey = _mm256_loadu_ps(eys + k);
                const __m256 sx = _mm256_sub_ps(qx, _mm256_loadu_ps(ax + k));
                const __m256 sy = _mm256_sub_ps(qy, _mm256_loadu_ps(ay + k));
                const __m256 dot = _mm256_add_ps(_mm256_mul_ps(sx, ex), _mm256_mul_ps(sy, ey));
                // max gives its second operand, 0, for not-a-number.
                const __m256 t =
                    _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(dot, _mm256_loadu_ps(inverse2 + k)), zero), one);
                const __m256 dx = _mm256_sub_ps(sx, _mm256_mul_ps(t, ex));
                const __m256 dy = _mm256_sub_ps(sy, _mm256_mul_ps(t, ey));
                const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
                unclear = _mm256_or_ps(unclear, _mm256_cmp_ps(d2, clear, _CMP_NGT_UQ));
            }
        if (_mm256_movemask_ps(unclear) != 0)
            return i;
    }
    return points.size();
}
#endif

// The box of the vertices, those after the first that are not a number
// left out.
offset_detail::SegmentBox BoxOfVertices(std::span<const qm::PointF> vertices)
{
    const qm::PointF first = vertices[0];
#if defined(__SSE2__)
    // Two points a vector; min and max give their second operand, the box
    // so far, where either is not a number, and for two zeros.
    __m128 low = _mm_set_ps(first.y, first.x, first.y, first.x), high = low;
    std::size_t k = 1;
    for (; k + 2 <= vertices.size(); k += 2) {
        const __m128 v = _mm_loadu_ps(&vertices[k].x);
        low = _mm_min_ps(v, low);
        high = _mm_max_ps(v, high);
    }
    if (k < vertices.size()) {
        const __m128 v = _mm_set_ps(vertices[k].y, vertices[k].x, vertices[k].y, vertices[k].x);
        low = _mm_min_ps(v, low);
        high = _mm_max_ps(v, high);
    }
    low = _mm_min_ps(_mm_movehl_ps(low, low), low);
    high = _mm_max_ps(_mm_movehl_ps(high, high), high);
    float l[4], h[4];
    _mm_storeu_ps(l, low);
    _mm_storeu_ps(h, high);
    return {l[0], l[1], h[0], h[1]};
#else
    offset_detail::SegmentBox box{first.x, first.y, first.x, first.y};
    for (const qm::PointF b : vertices.subspan(1))
        box = {std::min<double>(box.x0, b.x), std::min<double>(box.y0, b.y), std::max<double>(box.x1, b.x),
               std::max<double>(box.y1, b.y)};
    return box;
#endif
}

} // namespace

TooCloseTest::TooCloseTest(std::span<const qm::PointF> vertices, float distance, Lanes lanes)
    : vertices_(vertices), limit_(TooCloseLimit(distance))
{
#if defined(QM_TOO_CLOSE_AVX2)
    wide_ = lanes == Lanes::kWidest && HasWideLanes();
#else
    (void)lanes;
#endif
    if (!(limit_ > 0) || vertices.size() < 2)
        return;
    const offset_detail::SegmentBox box = BoxOfVertices(vertices);
    // A source out of float range has no grid: every segment is asked.
    if (!std::isfinite(box.x0 + box.y0 + box.x1 + box.y1)) {
        askAll_ = true;
        return;
    }
    const double extent = std::max({-box.x0, box.x1, -box.y0, box.y1});
    // Each segment is entered in every cell that a point within the limit
    // of it can fall in, so that a point asks its own cell alone.
    grid_ = std::make_unique<SegmentRunGrid>(vertices, box, limit_ + 1e-6 * (1.0 + extent), limit_);
    // The float lanes where they can be used; the doubles then ask their
    // few points from the vertices.
#if defined(QM_TOO_CLOSE_AVX2)
    if (wide_)
        if (const std::optional<FloatFilter> filter = MakeFloatFilter(box, limit_)) {
            FillFloatLanes(*filter);
            return;
        }
#endif
    FillDoubleLanes();
}

void TooCloseTest::FillDoubleLanes()
{
    const std::size_t count = vertices_.size() - 1;
    laneStride_ = count + kPad;
    lanes_ = std::make_unique_for_overwrite<double[]>(kFields * laneStride_);
    for (std::size_t k = 0; k < count; ++k) {
        const qm::PointF a = vertices_[k], b = vertices_[k + 1];
        const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
        // A segment of length 0 gets an infinite inverse, which it never
        // uses: every point lies before its start.
        const double fields[kFields] = {a.x, a.y, b.x, b.y, ex, ey, 1 / (ex * ex + ey * ey)};
        for (int f = 0; f < kFields; ++f)
            lanes_[f * laneStride_ + k] = fields[f];
    }
    const double pad[kFields] = {kFarAway, kFarAway, kFarAway, kFarAway, 0.0, 0.0, 0.0};
    for (int f = 0; f < kFields; ++f)
        std::fill_n(&lanes_[f * laneStride_ + count], kPad, pad[f]);
}

void TooCloseTest::FillFloatLanes(const offset_detail::FloatFilter& filter)
{
    const std::size_t count = vertices_.size() - 1;
    floatStride_ = count + kFloatPad;
    floatLanes_ = std::make_unique_for_overwrite<float[]>(kFloatFields * floatStride_);
    float* f = floatLanes_.get();
    const std::size_t n = floatStride_;
    std::size_t k = 0;
#if defined(QM_TOO_CLOSE_AVX2)
    k = FillFloatLanesWide(vertices_, f, n);
#endif
    for (; k < count; ++k) {
        const qm::PointF a = vertices_[k], b = vertices_[k + 1];
        float ex = b.x - a.x, ey = b.y - a.y;
        float inverse2 = 1.0f / (ex * ex + ey * ey);
        // Too short for the bound: never cleared. A point has no length:
        // its parameter is 0, and its distance that of its start.
        if (!(ex * ex + ey * ey >= 0x1p-40f) && !(ex == 0 && ey == 0))
            ex = ey = inverse2 = std::numeric_limits<float>::quiet_NaN();
        f[kFloatAx * n + k] = a.x;
        f[kFloatAy * n + k] = a.y;
        f[kFloatEx * n + k] = ex;
        f[kFloatEy * n + k] = ey;
        f[kFloatInverse2 * n + k] = inverse2;
    }
    const float pad[kFloatFields] = {kFloatFarAway, kFloatFarAway, 0.0f, 0.0f, 0.0f};
    for (int field = 0; field < kFloatFields; ++field)
        std::fill_n(f + field * n + count, kFloatPad, pad[field]);
    filter_ = filter;
}

std::size_t TooCloseTest::FloatClearedPrefix(std::span<const qm::PointF> points) const
{
#if defined(QM_TOO_CLOSE_AVX2)
    if (floatLanes_)
        return ScanFloats({*grid_, floatLanes_.get(), floatStride_, filter_}, points, 0);
#endif
    (void)points;
    return 0;
}

TooCloseTest::~TooCloseTest() = default;

bool TooCloseTest::operator()(std::span<const qm::PointF> points) const
{
    const double limit = limit_;
    if (askAll_)
        return std::any_of(points.begin(), points.end(), [&](qm::PointF q) {
            for (std::size_t i = 0; i + 1 < vertices_.size(); ++i)
                if (DistanceToSegment(q, vertices_[i], vertices_[i + 1]) < limit)
                    return true;
            return false;
        });
    if (!grid_)
        return false;
    const Bounds bounds = SquaredBounds(limit * limit);
#if defined(QM_TOO_CLOSE_AVX2)
    // The float lanes pass over the points they clear; the others are
    // asked one by one.
    if (floatLanes_) {
        const FloatView view{*grid_, floatLanes_.get(), floatStride_, filter_};
        for (std::size_t from = 0;; ++from) {
            from = ScanFloats(view, points, from);
            if (from == points.size())
                return false;
            if (PointTooClose(*grid_, vertices_, limit, points[from], bounds))
                return true;
        }
    }
#endif
    const LaneView view{*grid_, lanes_.get(), laneStride_, bounds};
    for (std::size_t from = 0; from < points.size();) {
#if defined(QM_TOO_CLOSE_AVX2)
        const Scan scan = wide_ ? ScanWide(view, points, from) : ScanNarrow(view, points, from);
#else
        const Scan scan = ScanNarrow(view, points, from);
#endif
        if (scan.answer == 1)
            return true;
        if (scan.answer == 0)
            return false;
        // Too near the limit to tell from squared distances: the distance
        // itself decides, segment by segment of the point's cell. Points
        // that are not finite come here too, and are never near.
        if (PointTooClose(*grid_, vertices_, limit, points[scan.index], {0.0, std::numeric_limits<double>::infinity()}))
            return true;
        from = scan.index + 1;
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
