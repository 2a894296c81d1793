// Cubic interpolation of a spline's fit points: chord-length parameters,
// knots from them, and a banded solve for the control points; with end
// tangents the first and last derivatives are fixed as well.
#include "dxf_spline.h"

#include <algorithm>
#include <cmath>

namespace fennick {

namespace {

constexpr int kFitDegree = 3;

// The p + 1 basis functions of degree p not zero on span s at u.
void BasisFunctions(const std::vector<double>& knots, std::size_t s, double u, int p, double* n)
{
    double left[kFitDegree + 1], right[kFitDegree + 1];
    n[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[s + 1 - static_cast<std::size_t>(j)];
        right[j] = knots[s + static_cast<std::size_t>(j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[r + 1] + left[j - r];
            const double t = denominator != 0.0 ? n[r] / denominator : 0.0;
            n[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        n[j] = saved;
    }
}

// The span s in p..count-1 with knots[s] <= u < knots[s + 1] (the last
// span for the end of the range).
std::size_t SpanOf(const std::vector<double>& knots, std::size_t count, int p, double u)
{
    const auto first = knots.begin() + p, last = knots.begin() + static_cast<std::ptrdiff_t>(count);
    const std::size_t s = static_cast<std::size_t>(std::upper_bound(first, last, u) - knots.begin());
    return std::clamp<std::size_t>(s == 0 ? 0 : s - 1, static_cast<std::size_t>(p), count - 1);
}

// A square system with at most `band` entries either side of the diagonal,
// solved by elimination without pivoting (the collocation matrices of
// interpolation need none); false on a vanishing pivot.
class BandSystem {
public:
    BandSystem(std::size_t size, std::size_t band) : size_(size), band_(band), a_(size * (2 * band + 1)), b_(size) {}

    bool Set(std::size_t row, std::size_t column, double value)
    {
        if (column + band_ < row || column > row + band_)
            return false;
        a_[row * (2 * band_ + 1) + column + band_ - row] = value;
        return true;
    }
    void SetRight(std::size_t row, SplinePoint value) { b_[row] = value; }

    bool Solve(std::vector<SplinePoint>& x)
    {
        for (std::size_t k = 0; k < size_; ++k) {
            const double pivot = At(k, k);
            if (!(std::fabs(pivot) > 1e-300))
                return false;
            for (std::size_t i = k + 1; i < std::min(size_, k + band_ + 1); ++i) {
                const double f = At(i, k) / pivot;
                if (f == 0.0)
                    continue;
                for (std::size_t j = k; j < std::min(size_, k + band_ + 1); ++j)
                    Ref(i, j) -= f * At(k, j);
                b_[i].x -= f * b_[k].x;
                b_[i].y -= f * b_[k].y;
            }
        }
        x.assign(size_, {});
        for (std::size_t k = size_; k-- > 0;) {
            SplinePoint sum = b_[k];
            for (std::size_t j = k + 1; j < std::min(size_, k + band_ + 1); ++j) {
                sum.x -= At(k, j) * x[j].x;
                sum.y -= At(k, j) * x[j].y;
            }
            x[k] = {sum.x / At(k, k), sum.y / At(k, k)};
        }
        return std::all_of(x.begin(), x.end(), [](SplinePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    }

private:
    double At(std::size_t i, std::size_t j) const { return a_[i * (2 * band_ + 1) + j + band_ - i]; }
    double& Ref(std::size_t i, std::size_t j) { return a_[i * (2 * band_ + 1) + j + band_ - i]; }

    std::size_t size_, band_;
    std::vector<double> a_;
    std::vector<SplinePoint> b_;
};

std::vector<SplinePoint> WithoutRepeats(const std::vector<SplinePoint>& fit)
{
    std::vector<SplinePoint> points;
    for (const SplinePoint& p : fit) {
        if (points.empty() || p.x != points.back().x || p.y != points.back().y)
            points.push_back(p);
    }
    return points;
}

// Chord-length parameters in [0, 1] and the total chord length.
std::vector<double> ChordParameters(const std::vector<SplinePoint>& q, double& total)
{
    std::vector<double> u(q.size(), 0.0);
    total = 0.0;
    for (std::size_t k = 1; k < q.size(); ++k) {
        total += std::hypot(q[k].x - q[k - 1].x, q[k].y - q[k - 1].y);
        u[k] = total;
    }
    for (double& value : u)
        value /= total;
    u.back() = 1.0;
    return u;
}

} // namespace

bool InterpolateFitPoints(const std::vector<SplinePoint>& fit, const SplinePoint* startTangent,
                          const SplinePoint* endTangent, SplineData& spline)
{
    const std::vector<SplinePoint> q = WithoutRepeats(fit);
    if (q.size() < 2)
        return false;
    double total = 0.0;
    const std::vector<double> u = ChordParameters(q, total);
    if (!(total > 0.0) || !std::isfinite(total))
        return false;
    const std::size_t last = q.size() - 1; // n: the data points are q[0..n]
    const double startLength = startTangent ? std::hypot(startTangent->x, startTangent->y) : 0.0;
    const double endLength = endTangent ? std::hypot(endTangent->x, endTangent->y) : 0.0;
    const bool ends = startLength > 0.0 && endLength > 0.0 && std::isfinite(startLength) && std::isfinite(endLength);
    const int p = ends ? kFitDegree : static_cast<int>(std::min<std::size_t>(kFitDegree, last));
    const std::size_t pp = static_cast<std::size_t>(p);
    const std::size_t count = ends ? last + 3 : last + 1; // control points
    // Knots: p + 1 zeros and ones; inside, the parameters themselves when
    // the ends are fixed (the classic clamped cubic spline), else averages
    // of p parameters.
    std::vector<double> knots(count + pp + 1, 0.0);
    std::fill(knots.end() - p - 1, knots.end(), 1.0);
    const std::size_t inner = count - pp - 1;
    for (std::size_t j = 1; j <= inner; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i < pp && !ends; ++i)
            sum += u[j + i];
        knots[j + pp] = ends ? u[j] : sum / p;
    }
    BandSystem system(count, pp);
    system.Set(0, 0, 1.0);
    system.SetRight(0, q[0]);
    system.Set(count - 1, count - 1, 1.0);
    system.SetRight(count - 1, q[last]);
    std::size_t row = 1;
    if (ends) {
        // C'(0) = p / u[p+1] * (P1 - P0) and C'(1) = p / (1 - u[m-p-1]) * (Pn - Pn-1),
        // each the tangent's direction at the total chord length.
        const double a = knots[pp + 1] / p, b = (1.0 - knots[count - 1]) / p;
        system.Set(1, 0, -1.0);
        system.Set(1, 1, 1.0);
        system.SetRight(1, {a * total * startTangent->x / startLength, a * total * startTangent->y / startLength});
        system.Set(count - 2, count - 2, -1.0);
        system.Set(count - 2, count - 1, 1.0);
        system.SetRight(count - 2, {b * total * endTangent->x / endLength, b * total * endTangent->y / endLength});
        row = 2;
    }
    double basis[kFitDegree + 1];
    for (std::size_t k = 1; k < last; ++k, ++row) {
        const std::size_t s = SpanOf(knots, count, p, u[k]);
        BasisFunctions(knots, s, u[k], p, basis);
        for (std::size_t j = 0; j <= pp; ++j) {
            if (!system.Set(row, s - pp + j, basis[j]))
                return false;
        }
        system.SetRight(row, q[k]);
    }
    std::vector<SplinePoint> control;
    if (!system.Solve(control))
        return false;
    spline.degree = p;
    spline.control = std::move(control);
    spline.knots = std::move(knots);
    spline.weights.clear();
    return true;
}

} // namespace fennick
