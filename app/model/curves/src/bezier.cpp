/*
 * Splits, evaluates and searches cubic Bezier curves in double precision. The search walks the
 * curve in small steps of t, calling the evaluation for each, while splitting computes its points
 * directly.
 */
#include "curves/bezier.h"

#include <algorithm>
#include <cmath>

void CBezier::PointAt(std::array<PointD, 4>& first, double t)
{
    const double c = 1.0 - t;
    // A copy, so that the new p can be built from the old points. Both halves take the same mid,
    // so they join exactly.
    const auto [p0, p1, p2, p3] = p;
    auto mix = [](double a, PointD u, double b, PointD v) { return PointD{a * u.x + b * v.x, a * u.y + b * v.y}; };
    auto mix3 = [](double a, PointD u, double b, PointD v, double d, PointD w) {
        return PointD{a * u.x + b * v.x + d * w.x, a * u.y + b * v.y + d * w.y};
    };
    const PointD mid{c * c * c * p0.x + 3 * t * c * c * p1.x + 3 * t * t * c * p2.x + t * t * t * p3.x,
                     c * c * c * p0.y + 3 * t * c * c * p1.y + 3 * t * t * c * p2.y + t * t * t * p3.y};
    first = {p0, mix(c, p0, t, p1), mix3(c * c, p0, 2 * c * t, p1, t * t, p2), mid};
    p = {mid, mix3(c * c, p1, 2 * c * t, p2, t * t, p3), mix(c, p2, t, p3), p3};
}

void EvalCubicBezier(double& x, double& y, qm::PointF p0, qm::PointF p1, qm::PointF p2, qm::PointF p3, double t)
{
    // For 0, 0, 1, 1 this gives b = 0, c = 3, d = -2, so t = 0.5 yields 0.75 - 0.25 = 0.5.
    auto eval = [t](double a, double q1, double q2, double q3) {
        double b = 3 * (q1 - a), c = 3 * (q2 - q1) - b, d = q3 - a - b - c;
        return d * t * t * t + c * t * t + b * t + a;
    };
    x = eval(p0.x, p1.x, p2.x, p3.x);
    y = eval(p0.y, p1.y, p2.y, p3.y);
}

int FindBezierParam(std::span<const qm::PointF, 4> curve, float x, float y, double& t)
{
    auto length = [](qm::PointF a, qm::PointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); };
    const double polygon = length(curve[0], curve[1]) + length(curve[1], curve[2]) + length(curve[2], curve[3]);
    if (!std::isfinite(polygon) || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    // A polygon of length 200 gives h = 0.005; one of length 4 counts as 10 and gives 0.1. The cap
    // keeps h from shrinking so far that the loop would hardly advance on huge curves.
    const double h = 1.0 / std::min(polygon > 10.0 ? polygon : 10.0, kMaxBezierSamples);
    for (double s = h; s < 1.0; s += h) {
        double bx = 0, by = 0;
        EvalCubicBezier(bx, by, curve[0], curve[1], curve[2], curve[3], s);
        if (std::hypot(bx - x, by - y) < 2.0) {
            t = s;
            return 1;
        }
    }
    return 0;
}
