#include "dxf_spline.h"

#include <algorithm>
#include <cmath>

namespace fennick {

namespace {

constexpr int kMaxDegree = 15;
// Depth of the halving of a parameter step, and the first steps per knot span.
constexpr int kMaxHalvings = 20;
constexpr int kStepsPerSpan = 4;

bool KnotsUsable(const std::vector<double>& knots, std::size_t count, int degree)
{
    if (knots.size() != count)
        return false;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    const std::size_t p = static_cast<std::size_t>(degree);
    return knots[count - 1 - p] > knots[p];
}

std::vector<double> ClampedUniform(std::size_t n, int degree)
{
    const std::size_t p = static_cast<std::size_t>(degree);
    std::vector<double> knots(n + p + 1);
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (i <= p)
            knots[i] = 0.0;
        else if (i >= n)
            knots[i] = 1.0;
        else
            knots[i] = static_cast<double>(i - p) / static_cast<double>(n - p);
    }
    return knots;
}

double Distance(SplinePoint p, SplinePoint a, SplinePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0))
        return std::hypot(p.x - a.x, p.y - a.y);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

bool PrepareSpline(SplineData& s)
{
    const std::size_t n = s.control.size();
    if (n < 2)
        return false;
    if (s.degree < 1 || s.degree > kMaxDegree || static_cast<std::size_t>(s.degree) >= n)
        s.degree = 1;
    if (!KnotsUsable(s.knots, n + static_cast<std::size_t>(s.degree) + 1, s.degree))
        s.knots = ClampedUniform(n, s.degree);
    const bool weighted = s.weights.size() == n && std::all_of(s.weights.begin(), s.weights.end(), [](double w) {
                              return std::isfinite(w) && w > 0.0;
                          });
    if (!weighted)
        s.weights.assign(n, 1.0);
    return true;
}

SplinePoint EvaluateSpline(const SplineData& s, double t)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    t = std::clamp(t, s.knots[p], s.knots[n]);
    // The span k with knots[k] <= t < knots[k + 1], within p..n-1.
    std::size_t k = static_cast<std::size_t>(std::upper_bound(s.knots.begin() + static_cast<std::ptrdiff_t>(p),
                                                              s.knots.begin() + static_cast<std::ptrdiff_t>(n), t) -
                                             s.knots.begin());
    k = std::clamp<std::size_t>(k == 0 ? 0 : k - 1, p, n - 1);
    double x[kMaxDegree + 1], y[kMaxDegree + 1], w[kMaxDegree + 1];
    for (std::size_t j = 0; j <= p; ++j) {
        const std::size_t i = k - p + j;
        w[j] = s.weights[i];
        x[j] = s.control[i].x * w[j];
        y[j] = s.control[i].y * w[j];
    }
    for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
            const std::size_t i = k - p + j;
            const double span = s.knots[i + p + 1 - r] - s.knots[i];
            const double a = span > 0.0 ? (t - s.knots[i]) / span : 0.0;
            x[j] = (1.0 - a) * x[j - 1] + a * x[j];
            y[j] = (1.0 - a) * y[j - 1] + a * y[j];
            w[j] = (1.0 - a) * w[j - 1] + a * w[j];
        }
    }
    return {x[p] / w[p], y[p] / w[p]};
}

std::vector<SplinePoint> FlattenSpline(const SplineData& s, double tolerance, std::size_t maxPoints)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    std::vector<SplinePoint> points;
    points.push_back(EvaluateSpline(s, s.knots[p]));
    struct Step {
        double t0, t1;
        SplinePoint a, b;
        int depth;
    };
    std::vector<Step> stack;
    for (std::size_t k = p; k < n && points.size() < maxPoints; ++k) {
        const double from = s.knots[k], to = s.knots[k + 1];
        if (!(to > from))
            continue;
        // First steps in reverse, so that the stack gives them in order.
        const int steps = s.degree == 1 ? 1 : kStepsPerSpan;
        SplinePoint last = EvaluateSpline(s, to);
        for (int i = steps; i >= 1; --i) {
            const double t0 = from + (to - from) * (i - 1) / steps;
            const double t1 = i == steps ? to : from + (to - from) * i / steps;
            const SplinePoint a = EvaluateSpline(s, t0);
            stack.push_back({t0, t1, a, last, 0});
            last = a;
        }
        while (!stack.empty() && points.size() < maxPoints) {
            const Step step = stack.back();
            stack.pop_back();
            const double mid = (step.t0 + step.t1) / 2;
            const SplinePoint m = EvaluateSpline(s, mid);
            if (s.degree > 1 && step.depth < kMaxHalvings && Distance(m, step.a, step.b) > tolerance) {
                stack.push_back({mid, step.t1, m, step.b, step.depth + 1});
                stack.push_back({step.t0, mid, step.a, m, step.depth + 1});
                continue;
            }
            points.push_back(step.b);
        }
        stack.clear();
    }
    return points;
}

} // namespace fennick
