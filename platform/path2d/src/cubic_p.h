// Uniform flattening of one cubic Bezier.
//
// For n equal parameter steps the largest distance between the curve and a
// chord is at most h^2/8 * max|B''| with h = 1/n, and max|B''| <= 6 M, M the
// larger of |P0 - 2 P1 + P2| and |P1 - 2 P2 + P3|. So n = ceil(sqrt(3M / 4f))
// keeps every chord within the flatness f.
#pragma once

#include "path2d/geometry.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm::detail {

// Pieces per cubic are capped; past the cap (curves hundreds of metres long at
// the smallest flatness) the flatness is no longer met.
inline constexpr int kMaxCubicPieces = 1 << 16;

inline int CubicPieces(PointF p0, PointF p1, PointF p2, PointF p3, double flatness)
{
    double ux = double(p0.x) - 2.0 * p1.x + p2.x, uy = double(p0.y) - 2.0 * p1.y + p2.y;
    double vx = double(p1.x) - 2.0 * p2.x + p3.x, vy = double(p1.y) - 2.0 * p2.y + p3.y;
    double m = std::sqrt(std::max(ux * ux + uy * uy, vx * vx + vy * vy));
    double n = std::ceil(std::sqrt(0.75 * m / flatness));
    if (!(n >= 1.0))
        return 1;
    return n >= kMaxCubicPieces ? kMaxCubicPieces : static_cast<int>(n);
}

// CubicPieces for two cubics at once, their control points at p and q: the
// same operations lane by lane, and the ceiling taken from the truncation,
// which is exact below the cap.
inline void CubicPiecesPair(const PointF* p, const PointF* q, double flatness, int& np, int& nq)
{
#if defined(__SSE2__)
    const auto point = [](PointF v) { return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v)))); };
    const auto second = [&](const PointF* c) {
        return _mm_add_pd(_mm_sub_pd(point(c[0]), _mm_mul_pd(_mm_set1_pd(2.0), point(c[1]))), point(c[2]));
    };
    const __m128d up = second(p), vp = second(p + 1), uq = second(q), vq = second(q + 1);
    const auto squares = [](__m128d a, __m128d b) {
        const __m128d a2 = _mm_mul_pd(a, a), b2 = _mm_mul_pd(b, b);
        return _mm_add_pd(_mm_unpacklo_pd(a2, b2), _mm_unpackhi_pd(a2, b2));
    };
    const __m128d su = squares(up, uq), sv = squares(vp, vq);
    const __m128d m = _mm_sqrt_pd(_mm_max_pd(sv, su)); // as std::max(su, sv)
    const __m128d s = _mm_sqrt_pd(_mm_div_pd(_mm_mul_pd(_mm_set1_pd(0.75), m), _mm_set1_pd(flatness)));
    const auto pieces = [](double v) {
        if (!(v > 0.0))
            return 1;
        if (v > kMaxCubicPieces - 1)
            return kMaxCubicPieces;
        const int t = static_cast<int>(v);
        return t + (t < v ? 1 : 0);
    };
    np = pieces(_mm_cvtsd_f64(s));
    nq = pieces(_mm_cvtsd_f64(_mm_unpackhi_pd(s, s)));
#else
    np = CubicPieces(p[0], p[1], p[2], p[3], flatness);
    nq = CubicPieces(q[0], q[1], q[2], q[3], flatness);
#endif
}

// Calls emit(point) for the curve at t = i/n, i = 1..n; the last is P3 itself.
template <class Emit>
inline void EmitCubicPoints(PointF p0, PointF p1, PointF p2, PointF p3, int n, Emit&& emit)
{
    double bx = 3.0 * (double(p1.x) - p0.x), by = 3.0 * (double(p1.y) - p0.y);
    double cx = 3.0 * (double(p2.x) - p1.x) - bx, cy = 3.0 * (double(p2.y) - p1.y) - by;
    double dx = double(p3.x) - p0.x - bx - cx, dy = double(p3.y) - p0.y - by - cy;
    double step = 1.0 / n;
    for (int i = 1; i < n; ++i) {
        double t = i * step;
        emit(PointF{static_cast<float>(((dx * t + cx) * t + bx) * t + p0.x),
                    static_cast<float>(((dy * t + cy) * t + by) * t + p0.y)});
    }
    emit(p3);
}

// The points EmitCubicPoints gives, written to `out`; returns the end of
// what was written. With SSE2, x and y are taken side by side through the
// same operations, so the points are the same.
inline PointF* WriteCubicPoints(PointF p0, PointF p1, PointF p2, PointF p3, int n, PointF* out)
{
#if defined(__SSE2__)
    const __m128d a = _mm_set_pd(p0.y, p0.x);
    const __m128d b = _mm_mul_pd(_mm_set1_pd(3.0), _mm_sub_pd(_mm_set_pd(p1.y, p1.x), a));
    const __m128d c = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(3.0), _mm_sub_pd(_mm_set_pd(p2.y, p2.x), _mm_set_pd(p1.y, p1.x))), b);
    const __m128d d = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(_mm_set_pd(p3.y, p3.x), a), b), c);
    const double step = 1.0 / n;
    for (int i = 1; i < n; ++i) {
        const __m128d t = _mm_set1_pd(i * step);
        const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(d, t), c), t), b), t), a);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out++), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    *out++ = p3;
    return out;
#else
    EmitCubicPoints(p0, p1, p2, p3, n, [&](PointF q) { *out++ = q; });
    return out;
#endif
}

} // namespace qm::detail
