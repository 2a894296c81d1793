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

} // namespace qm::detail
