/*
 * Computes angles, relative heights, chord lengths and Bernstein weights, without shared state.
 * RelativeHeight rests on LineAngleDegrees, and BernsteinBasis on LogBinomial inside the interval
 * and Binomial elsewhere. Degenerate points yield a fixed value, while integers out of range throw
 * std::domain_error.
 */
#include "curves/smoothing.h"

#include "smoothing_p.h"

#include <cmath>
#include <stdexcept>

using qm::PointF;

double LineAngleDegrees(PointF a, PointF b, PointF c, PointF d)
{
    if (a == b || c == d)
        return 180.0;
    if (b.y == a.y && d.y == c.y)
        return 180.0;
    // Both angles lie in -90..90, so the difference is folded into 0..180: 80 and -80 give -160,
    // then 200, then 160.
    double r = smoothing::LineAngle(c, d) - smoothing::LineAngle(a, b);
    if (r < 0.0)
        r += 360.0;
    else if (r >= 360.0)
        r -= 360.0;
    if (r > 180.0)
        r = 360.0 - r;
    if (!(b == c))
        return r;
    return smoothing::ChooseBySides(r, smoothing::Distance2(a, d), smoothing::Distance2(a, b) + smoothing::Distance2(c, d));
}

double RelativeHeight(PointF a, PointF b, PointF c)
{
    if (a == b || b == c)
        return 0.0;
    double theta = LineAngleDegrees(b, a, a, c);
    // Also catches a == c, so the division below has a nonzero base.
    if (theta == 180.0)
        return 0.0;
    return smoothing::Distance(a, b) * std::sin(theta * (3.14159265358979323846 / 180.0)) / smoothing::Distance(a, c);
}

namespace {

[[noreturn]] void Negative() { throw std::domain_error("n is less than 0"); }

double LogBinomial(int n, int k)
{
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

} // namespace

double Factorial(int n)
{
    if (n < 0)
        Negative();
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

double Binomial(int n, int k)
{
    if (n < 0 || k < 0 || k > n)
        Negative();
    const int small = k < n - k ? k : n - k;
    double b = 1.0;
    // Multiplying first keeps each step a whole binomial: C(5, 2) goes 1 * 4 / 1 = 4, then 4 * 5 /
    // 2 = 10.
    for (int i = 1; i <= small; ++i)
        b = b * (n - small + i) / i;
    return std::isfinite(b) ? b : std::exp(LogBinomial(n, k));
}

double BernsteinBasis(int n, int k, double t)
{
    if (n < 0 || k < 0 || k > n)
        Negative();
    // Summing logarithms avoids overflow of the coefficient and underflow of the powers before
    // they are combined.
    if (t > 0.0 && t < 1.0)
        return std::exp(LogBinomial(n, k) + k * std::log(t) + (n - k) * std::log1p(-t));
    return Binomial(n, k) * std::pow(t, k) * std::pow(1.0 - t, n - k); // pow(0, 0) is 1
}

double MeanChordLength(std::span<const PointF> points)
{
    if (points.size() < 2)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += smoothing::Distance(points[i - 1], points[i]);
    return sum / static_cast<double>(points.size() - 1);
}
