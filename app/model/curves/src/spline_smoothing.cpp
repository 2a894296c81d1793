/*
 * Smooths a polyline by cutting it into runs of similar direction and segment length and passing a
 * cubic B-spline through the points of each longer run. SmoothPoints picks the limits for the
 * level, CutRuns makes the runs, and EmitSplineRun solves for control points and samples the
 * curve. Neighbouring runs share their boundary point, and each run emits just what follows its
 * first point, so the shared point is not doubled. Runs of one segment are copied straight, and a
 * closed polyline may extend its last run to the first point.
 */
#include "curves/smoothing.h"

#include "smoothing_p.h"

#include <algorithm>
#include <cmath>

using qm::PointF;

namespace {

struct SplineRow {
    double turnLimit;
    double bendLimit;
    int pointsPerSegment;
};

constexpr SplineRow kSplineRows[2] = {{0.3, 1.0, 2}, {0.4, 3.0, 3}};

struct Direction {
    double x = 0.0, y = 0.0;
};

// Tests whether a segment of length d and direction u may continue a run
// whose previous segment had direction `prev` and length `ref`.
bool Continues(const SplineRow& row, Direction prev, double ref, Direction u, double d)
{
    // The turn is the larger change in a component of the unit direction, not an angle. From (1,
    // 0) to (0.96, 0.28) it is 0.28, within the first row's 0.3, but a length of 8 makes the bend
    // 1.12, over its limit of 1. Callers rule out d == 0 beforehand.
    double turn = std::max(std::fabs(u.x - prev.x), std::fabs(u.y - prev.y));
    return turn * d / 2.0 <= row.bendLimit && turn <= row.turnLimit && ref / d <= 2.0 && ref / d >= 0.5;
}

struct Segment {
    double length;
    Direction dir;
};

Segment SegmentOf(PointF a, PointF b)
{
    float d = static_cast<float>(smoothing::Distance(a, b));
    if (d == 0.0f)
        return {0.0, {}};
    return {d, {(double(b.x) - a.x) / d, (double(b.y) - a.y) / d}};
}

struct Run {
    std::size_t first, last; // input indices, inclusive
    Direction dir;           // direction of its last segment
    double ref;              // length of its last segment
};

std::vector<Run> CutRuns(std::span<const PointF> p, const SplineRow& row)
{
    std::vector<Run> runs;
    const std::size_t n = p.size();
    for (std::size_t s = 0; s + 1 < n;) {
        Segment first = SegmentOf(p[s], p[s + 1]);
        Run run{s, s + 1, first.dir, first.length};
        // A zero-length segment is not extended, so it stays a run of its own.
        if (first.length != 0.0) {
            while (run.last + 1 < n) {
                Segment next = SegmentOf(p[run.last], p[run.last + 1]);
                if (next.length == 0.0 || !Continues(row, run.dir, run.ref, next.dir, next.length))
                    break;
                ++run.last;
                // Each segment is compared with the one before it, not with the run's first, so a
                // long run may turn a great deal in small steps.
                run.dir = next.dir;
                run.ref = next.length;
            }
        }
        runs.push_back(run);
        // The next run starts on this run's last point. That is at least s + 1, so the loop
        // advances.
        s = run.last;
    }
    return runs;
}

int PointsForSegment(double length, int most)
{
    // Four samples per unit of length, cut down to a whole number: 0.6 gives 2, 0.3 gives 1 and is
    // raised to 2, and anything under 0.25 still gets 1.
    int k = static_cast<int>(static_cast<float>(length) * 4.0f);
    if (k > most)
        return most;
    return k == 0 ? 1 : k == 1 ? 2 : k;
}

void EmitSplineRun(std::span<const PointF> d, int most, std::vector<PointF>& out)
{
    const std::vector<PointF> c = SolveSplineCoefficients(d);
    for (std::size_t j = 0; j + 1 < d.size(); ++j) {
        const int k = PointsForSegment(smoothing::Distance(d[j], d[j + 1]), most);
        // Starts at 1 because t = 0 is the point already emitted; i == k gives t = 1, the
        // segment's end.
        for (int i = 1; i <= k; ++i)
            out.push_back(EvalCubicBSplinePoint(c[j], c[j + 1], c[j + 2], c[j + 3], double(i) / k));
    }
}

} // namespace

std::vector<PointF> SolveSplineCoefficients(std::span<const PointF> d)
{
    // Tridiagonal rows: 4 C0 - 4 C1 = 0; C[i-1] + 4 C[i] + C[i+1] = 6 D[i-1];
    // -4 C[N] + 4 C[N+1] = 0. Thomas algorithm, per coordinate.
    const std::size_t size = d.size() + 2;
    std::vector<double> lower(size, 1.0), diag(size, 4.0), upper(size, 1.0), cp(size), xs(size), ys(size);
    upper[0] = -4.0;
    lower[size - 1] = -4.0;
    xs[0] = ys[0] = xs[size - 1] = ys[size - 1] = 0.0;
    for (std::size_t i = 1; i + 1 < size; ++i) {
        xs[i] = 6.0 * d[i - 1].x;
        ys[i] = 6.0 * d[i - 1].y;
    }
    cp[0] = upper[0] / diag[0];
    xs[0] /= diag[0];
    ys[0] /= diag[0];
    // Forward sweep. cp[0] is -1, so the first inner pivot is 4 + 1 = 5, and the next is 4 - 0.2 =
    // 3.8.
    for (std::size_t i = 1; i < size; ++i) {
        double m = diag[i] - lower[i] * cp[i - 1];
        cp[i] = upper[i] / m;
        xs[i] = (xs[i] - lower[i] * xs[i - 1]) / m;
        ys[i] = (ys[i] - lower[i] * ys[i - 1]) / m;
    }
    // Back substitution; testing before the decrement lets the unsigned index run from size - 2
    // down to 0 without wrapping.
    for (std::size_t i = size - 1; i-- > 0;) {
        xs[i] -= cp[i] * xs[i + 1];
        ys[i] -= cp[i] * ys[i + 1];
    }
    std::vector<PointF> c(size);
    for (std::size_t i = 0; i < size; ++i)
        c[i] = {static_cast<float>(xs[i]), static_cast<float>(ys[i])};
    return c;
}

PointF EvalCubicBSplinePoint(PointF c0, PointF c1, PointF c2, PointF c3, double t)
{
    const double u = 1.0 - t, t2 = t * t, t3 = t2 * t;
    // The weights add up to 6, hence the division. At t = 0 they are 1, 4, 1, 0, the same as the
    // solver's inner rows, which is why the curve meets the data points.
    const double w0 = u * u * u, w1 = 3 * t3 - 6 * t2 + 4, w2 = -3 * t3 + 3 * t2 + 3 * t + 1, w3 = t3;
    return {static_cast<float>((w0 * c0.x + w1 * c1.x + w2 * c2.x + w3 * c3.x) / 6.0),
            static_cast<float>((w0 * c0.y + w1 * c1.y + w2 * c2.y + w3 * c3.y) / 6.0)};
}

SmoothResult SmoothPoints(bool closed, std::span<const PointF> p, int level)
{
    const std::size_t n = p.size();
    if (n < 3)
        return std::nullopt;
    const SplineRow& row = kSplineRows[std::clamp(level, 1, 2) - 1];
    std::vector<Run> runs = CutRuns(p, row);
    const Run& tail = runs.back();
    bool closeRun = false;
    // The last run needs two segments before the closing edge may join it. If the input already
    // ends on its first point, that edge has no length and is left out.
    if (closed && tail.last - tail.first + 1 >= 3) {
        Segment closing = SegmentOf(p[n - 1], p[0]);
        closeRun = closing.length != 0.0 && Continues(row, tail.dir, tail.ref, closing.dir, closing.length);
    }
    std::vector<PointF> out;
    out.reserve(static_cast<std::size_t>(row.pointsPerSegment) * n + 1);
    out.push_back(p[0]);
    std::vector<PointF> d;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const bool withFirst = closeRun && r + 1 == runs.size();
        if (run.last - run.first == 1 && !withFirst) {
            out.push_back(p[run.last]);
            continue;
        }
        d.assign(p.begin() + static_cast<std::ptrdiff_t>(run.first), p.begin() + static_cast<std::ptrdiff_t>(run.last) + 1);
        if (withFirst)
            d.push_back(p[0]);
        EmitSplineRun(d, row.pointsPerSegment, out);
        // The extended run ends on p[0], which already opens the output, so its last sample is
        // removed.
        if (withFirst)
            out.pop_back();
    }
    return out;
}
