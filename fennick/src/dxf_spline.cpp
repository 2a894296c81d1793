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

// Most degree evaluated through power coefficients; higher degrees keep
// de Boor, where the coefficients would cancel badly.
constexpr int kMaxPowerDegree = 5;

// The blossom of span k at u[0..p-1]: de Boor with its own parameter a level.
SplinePoint Blossom(const SplineData& s, std::size_t k, const double* u)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    double x[kMaxDegree + 1], y[kMaxDegree + 1];
    for (std::size_t j = 0; j <= p; ++j) {
        x[j] = s.control[k - p + j].x;
        y[j] = s.control[k - p + j].y;
    }
    for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
            const std::size_t i = k - p + j;
            const double span = s.knots[i + p + 1 - r] - s.knots[i];
            const double a = span > 0.0 ? (u[r - 1] - s.knots[i]) / span : 0.0;
            x[j] = (1.0 - a) * x[j - 1] + a * x[j];
            y[j] = (1.0 - a) * y[j - 1] + a * y[j];
        }
    }
    return {x[p], y[p]};
}

// A point of span k of a spline without weights: the blossom at t, ..., t.
SplinePoint EvaluatePolynomialSpan(const SplineData& s, std::size_t k, double t)
{
    double u[kMaxDegree];
    std::fill(u, u + s.degree, t);
    return Blossom(s, k, u);
}

// Span k as a polynomial in u = (t - from) / (to - from): coefficients of
// u^0..u^p, from the span's Bezier points.
void PowerCoefficients(const SplineData& s, std::size_t k, SplinePoint* c)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const double from = s.knots[k], to = s.knots[k + 1];
    SplinePoint bezier[kMaxPowerDegree + 1];
    double u[kMaxPowerDegree];
    for (std::size_t j = 0; j <= p; ++j) {
        for (std::size_t r = 0; r < p; ++r)
            u[r] = r < j ? to : from;
        bezier[j] = Blossom(s, k, u);
    }
    double binomial[kMaxPowerDegree + 1][kMaxPowerDegree + 1] = {};
    for (std::size_t a = 0; a <= p; ++a) {
        binomial[a][0] = 1.0;
        for (std::size_t b = 1; b <= a; ++b)
            binomial[a][b] = binomial[a - 1][b - 1] + (b < a ? binomial[a - 1][b] : 0.0);
    }
    for (std::size_t m = 0; m <= p; ++m) {
        double x = 0.0, y = 0.0;
        for (std::size_t i = 0; i <= m; ++i) {
            const double f = ((m - i) % 2 == 0 ? 1.0 : -1.0) * binomial[m][i];
            x += f * bezier[i].x;
            y += f * bezier[i].y;
        }
        c[m] = {binomial[p][m] * x, binomial[p][m] * y};
    }
}

// Evaluates the points of span k at the parameters from + (to - from) * i /
// count for i in 1..count into points (at most maxPoints in all); the last
// point is the span's end evaluated exactly.
void SpanSteps(const SplineData& s, std::size_t k, std::size_t count, std::size_t maxPoints,
               std::vector<SplinePoint>& points)
{
    const double from = s.knots[k], to = s.knots[k + 1];
    const std::size_t p = static_cast<std::size_t>(s.degree);
    if (p > static_cast<std::size_t>(kMaxPowerDegree)) {
        for (std::size_t i = 1; i <= count && points.size() < maxPoints; ++i) {
            const double t = i == count ? to : from + (to - from) * static_cast<double>(i) / static_cast<double>(count);
            points.push_back(EvaluatePolynomialSpan(s, k, t));
        }
        return;
    }
    SplinePoint c[kMaxPowerDegree + 1];
    PowerCoefficients(s, k, c);
    for (std::size_t i = 1; i < count && points.size() < maxPoints; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(count);
        double x = c[p].x, y = c[p].y;
        for (std::size_t m = p; m-- > 0;) {
            x = x * u + c[m].x;
            y = y * u + c[m].y;
        }
        points.push_back({x, y});
    }
    if (points.size() < maxPoints)
        points.push_back(EvaluatePolynomialSpan(s, k, to));
}

// Control points of the second derivative: Q''[i] for i in 0..n-3. Entries
// whose knot differences vanish are 0; no non-empty span uses them.
std::vector<SplinePoint> SecondDerivativeControl(const SplineData& s)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    const auto& t = s.knots;
    std::vector<SplinePoint> first(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double span = t[i + p + 1] - t[i + 1];
        if (span > 0.0)
            first[i] = {p * (s.control[i + 1].x - s.control[i].x) / span,
                        p * (s.control[i + 1].y - s.control[i].y) / span};
    }
    std::vector<SplinePoint> second(n - 2);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        const double span = t[i + p + 1] - t[i + 2];
        if (span > 0.0)
            second[i] = {(p - 1) * (first[i + 1].x - first[i].x) / span, (p - 1) * (first[i + 1].y - first[i].y) / span};
    }
    return second;
}

// Flattens a spline without weights span by span in even steps: a chord of
// parameter length h lies within h^2/8 * max|C''| of its arc, and the
// second derivative on span k is bounded by its control points k-p..k-2.
// False when a bound is not finite (the adaptive walk then takes over).
bool FlattenPolynomial(const SplineData& s, double tolerance, std::size_t maxPoints, std::vector<SplinePoint>& points)
{
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    const std::vector<SplinePoint> second = SecondDerivativeControl(s);
    points.push_back(EvaluatePolynomialSpan(s, p, s.knots[p]));
    for (std::size_t k = p; k < n && points.size() < maxPoints; ++k) {
        const double from = s.knots[k], to = s.knots[k + 1];
        if (!(to > from))
            continue;
        double bound2 = 0.0;
        for (std::size_t i = k - p; i + 1 < k; ++i)
            bound2 = std::max(bound2, second[i].x * second[i].x + second[i].y * second[i].y);
        const double steps = std::ceil((to - from) * std::sqrt(std::sqrt(bound2) / (8.0 * tolerance)));
        if (!std::isfinite(steps))
            return false;
        SpanSteps(s, k, std::clamp<double>(steps, 1.0, static_cast<double>(maxPoints)), maxPoints, points);
    }
    return true;
}

bool Unweighted(const SplineData& s)
{
    return std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w == 1.0; });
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
    if (s.degree > 1 && Unweighted(s)) {
        if (FlattenPolynomial(s, tolerance, maxPoints, points))
            return points;
        points.clear();
    }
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
