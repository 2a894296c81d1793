// The NURBS evaluator and flattener, and hostile SPLINE entities.
#include "dxf_spline.h"
#include "dxf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fennick {
namespace {

// Checks a spline through its stages: InterpolateFitPoints makes one from fit points,
// PrepareSpline accepts or replaces its degree, knots and weights, and FlattenSpline turns it into
// a polyline. PrepareSpline has to run first, since the tests then index knots that it may have
// filled in. Accuracy is judged by geometry: against a circle, a parabola, or points from
// EvaluateSpline measured by DistanceToPolyline. The last tests go through whole DXF texts instead
// and compare the strings DxfLines gives for SPLINE and MLINE entities.
TEST(DxfSplineCurve, RationalQuadraticCircleStaysOnTheCircle)
{
    // The corner weight is the cosine of 45 degrees, half of a quarter turn, which makes each
    // quadratic span an exact quarter circle. Nine control points of degree 2 need 9 + 2 + 1 = 12
    // knots.
    const double w = std::sqrt(0.5);
    SplineData s;
    s.degree = 2;
    s.control = {{5, 0}, {5, 5}, {0, 5}, {-5, 5}, {-5, 0}, {-5, -5}, {0, -5}, {5, -5}, {5, 0}};
    s.weights = {1, w, 1, w, 1, w, 1, w, 1};
    s.knots = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    ASSERT_TRUE(PrepareSpline(s));
    const std::vector<SplinePoint> points = FlattenSpline(s, 0.00055, 100000);
    // A chord sagging 0.00055 in a circle of radius 5 spans about 0.0297 radians, so a full turn
    // takes about 212 chords; 100 is a loose floor.
    ASSERT_GT(points.size(), 100u);
    for (const SplinePoint& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-9);
    EXPECT_NEAR(points.front().x, 5.0, 1e-12);
    EXPECT_NEAR(points.back().x, 5.0, 1e-12);
    // Chord middles stay within the tolerance.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(std::hypot((points[i].x + points[i - 1].x) / 2, (points[i].y + points[i - 1].y) / 2), 5.0 - 0.00056);
}

// One input and what PrepareSpline must leave of it. uniformKnots is tested as knots that differ
// from the given ones, unitWeights as four weights of exactly 1, which an empty list must also
// become.
struct RepairCase {
    const char* name;
    int degree;
    std::vector<double> knots, weights;
    int degreeAfter;
    bool uniformKnots, unitWeights;
};

TEST(DxfSplineCurve, BadDegreesKnotsAndWeightsAreReplaced)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> good{0, 0, 0, 0, 1, 1, 1, 1};
    // With four control points, degree 3 needs 4 + 3 + 1 = 8 knots. Degrees 0, 16 and 4 fall back
    // to 1, which needs 6, so the eight good knots no longer fit and are replaced too. A bad
    // weight resets the weights but leaves good knots alone.
    const RepairCase cases[] = {
        {"as given", 3, good, {1, 2, 1, 1}, 3, false, false},
        {"degree 0", 0, good, {}, 1, true, true},
        {"degree 16", 16, good, {}, 1, true, true},
        {"degree not below n", 4, good, {}, 1, true, true},
        {"n + 2 knots", 3, {0, 0, 1, 1, 1, 1}, {}, 3, true, true},
        {"decreasing knots", 3, {0, 0, 0, 1, 0.5, 1, 1, 1}, {}, 3, true, true},
        {"a NaN knot", 3, {0, 0, 0, 0, nan, 1, 1, 1}, {}, 3, true, true},
        {"no span", 3, {1, 1, 1, 1, 1, 1, 1, 1}, {}, 3, true, true},
        {"a zero weight", 3, good, {1, 0, 1, 1}, 3, false, true},
        {"a NaN weight", 3, good, {1, nan, 1, 1}, 3, false, true},
    };
    for (const RepairCase& c : cases) {
        SplineData s;
        s.degree = c.degree;
        s.control = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
        s.knots = c.knots;
        s.weights = c.weights;
        ASSERT_TRUE(PrepareSpline(s)) << c.name;
        EXPECT_EQ(s.degree, c.degreeAfter) << c.name;
        EXPECT_EQ(s.knots != c.knots, c.uniformKnots) << c.name;
        EXPECT_EQ(s.weights == std::vector<double>(4, 1.0), c.unitWeights) << c.name;
        const std::vector<SplinePoint> points = FlattenSpline(s, 0.00055, 100000);
        // The curve must still run from the first to the last control point after a repair, so
        // replacement knots have to be clamped.
        EXPECT_NEAR(points.front().x, 0.0, 1e-12) << c.name;
        EXPECT_NEAR(points.back().x, 4.0, 1e-12) << c.name;
    }
}

double DistanceToPolyline(SplinePoint q, const std::vector<SplinePoint>& line)
{
    // A line of fewer than two points leaves this infinite, so it fails any upper bound.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const SplinePoint a = line[i - 1], b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The projection is clamped to the segment: for (0,0) to (4,0), the point (1,1) gives t =
        // 4/16 = 0.25 and distance 1, while (6,0) gives 1.5, cut to 1, and distance 2. Repeated
        // points have l2 = 0 and would otherwise divide by zero.
        const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return best;
}

// Unweighted splines are flattened in even steps per span: every point of
// the curve stays within the tolerance of the polyline, for low and high
// degrees, clamped and unclamped knots.
TEST(DxfSplineCurve, EveryCurvePointLiesNearThePolyline)
{
    unsigned seed = 12345;
    std::printf("seed %u\n", seed);
    // Unsigned wraparound keeps the sequence the same on each run. The low 8 bits are dropped
    // because they repeat with short periods; results run from 0 to 99.99.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000) / 100.0;
    };
    for (int degree : {2, 3, 4, 5, 7}) {
        for (bool clamped : {true, false}) {
            SplineData s;
            s.degree = degree;
            for (int i = 0; i < 12; ++i)
                s.control.push_back({i * 10.0 + next() / 10, next()});
            // The clamped case leaves the knots empty for PrepareSpline to fill.
            if (!clamped)
                for (std::size_t i = 0; i < s.control.size() + degree + 1; ++i)
                    s.knots.push_back(static_cast<double>(i) * 0.5);
            ASSERT_TRUE(PrepareSpline(s));
            const std::vector<SplinePoint> line = FlattenSpline(s, 0.00055, 1000000);
            // The curve is defined only between these two knots. For degree 3 and the unclamped
            // knots, that is 1.5 to 6, not the full 0 to 7.5.
            const double from = s.knots[degree], to = s.knots[s.control.size()];
            const SplinePoint first = EvaluateSpline(s, from), last = EvaluateSpline(s, to);
            EXPECT_NEAR(line.front().x, first.x, 1e-9);
            EXPECT_NEAR(line.back().y, last.y, 1e-9);
            double worst = 0;
            // 997 is prime, so the inner samples miss evenly spaced vertices, where the distance
            // would be zero, unless the step count is a multiple of 997.
            for (int i = 0; i <= 997; ++i)
                worst = std::max(worst, DistanceToPolyline(EvaluateSpline(s, from + (to - from) * i / 997), line));
            EXPECT_LE(worst, 0.00055 + 1e-9) << "degree " << degree << (clamped ? " clamped" : " unclamped");
        }
    }
}

TEST(DxfSplineCurve, HugeKnotsEndBounded)
{
    SplineData s;
    s.degree = 3;
    s.control = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}};
    // Doubles near 1e17 lie 16 apart, so a small parameter step added there is lost, and a loop
    // that waits for progress would not end.
    s.knots = {0, 0, 0, 0, 1e17, 1e17 + 1e9, 1e17 + 1e9, 1e17 + 1e9, 1e17 + 1e9};
    ASSERT_TRUE(PrepareSpline(s));
    const std::vector<SplinePoint> points = FlattenSpline(s, 0.00055, 1000000);
    EXPECT_LT(points.size(), 1000000u);
    for (const SplinePoint& p : points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // With unit weights the curve stays inside the hull of its control points, whose x runs
        // from 0 to 6.
        EXPECT_TRUE(p.x >= -1e-9 && p.x <= 6 + 1e-9);
    }
}

// The cubic through fit points passes through every one of them (within the
// flattening), for 2 to 9 points and with repeats; with end tangents it
// leaves and arrives along them.
TEST(DxfSplineCurve, FitPointsLieOnTheInterpolatingCurve)
{
    // The second and third points are equal, so each count above 2 includes a repeat.
    const std::vector<SplinePoint> wave{{0, 0}, {3, 5}, {3, 5}, {6, -2}, {9, 4}, {12, 0}, {15, 6}, {18, 1}, {21, -3}};
    for (std::size_t count : {2u, 3u, 4u, 5u, 9u}) {
        const std::vector<SplinePoint> fit(wave.begin(), wave.begin() + count);
        for (bool tangents : {false, true}) {
            const SplinePoint start{0, 1}, end{1, 0};
            SplineData s;
            ASSERT_TRUE(InterpolateFitPoints(fit, tangents ? &start : nullptr, tangents ? &end : nullptr, s)) << count;
            ASSERT_TRUE(PrepareSpline(s));
            // Without tangents the degree is the number of distinct points less one, at most 3:
            // counts 2, 3, 4, 5 and 9 give 1, 1, 2, 3 and 3.
            EXPECT_EQ(s.degree, tangents ? 3 : std::min<int>(3, static_cast<int>(count) - (count > 2 ? 2 : 1)))
                << count;
            const std::vector<SplinePoint> line = FlattenSpline(s, 0.00055, 1000000);
            for (const SplinePoint& q : fit)
                EXPECT_LE(DistanceToPolyline(q, line), 0.00055 + 1e-9) << count << " at " << q.x;
            if (tangents) { // the end derivatives are along the first and last legs of the control polygon
                const std::vector<SplinePoint>& c = s.control;
                EXPECT_NEAR(std::atan2(c[1].y - c[0].y, c[1].x - c[0].x), M_PI / 2, 1e-12) << count;
                const SplinePoint a = c[c.size() - 2], b = c.back();
                EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x), 0.0, 1e-12) << count;
            }
        }
    }
    // Two equal points leave one distinct point, which makes no curve.
    SplineData none;
    EXPECT_FALSE(InterpolateFitPoints({{1, 1}, {1, 1}}, nullptr, nullptr, none));
}

TEST(DxfSplineEntity, PointsStartAtTheirXAndAPointAtTheOriginIsKept)
{
    // Only the second point has a 30, so a point must be closed by the next 10 or the end of the
    // entity, not by its z.
    const test::Pairs spline{{0, "SPLINE"}, {71, "1"}, {72, "2"}, {73, "3"}, {10, "0"}, {20, "0"},
                             {10, "5"}, {20, "0"}, {30, "0"}, {10, "5"}, {20, "5"}};
    EXPECT_EQ(test::DxfLines(test::EntitiesFile(spline)), (std::vector<std::string>{"7 L (0,0) (5,0) (5,5)"}));
    // Fit points only: the curve through them (three points: the parabola).
    const test::Pairs fit{{0, "SPLINE"}, {71, "3"}, {11, "0"}, {21, "0"}, {11, "2"}, {21, "1"}, {11, "4"}, {21, "0"}};
    const std::vector<std::string> lines = test::DxfLines(test::EntitiesFile(fit));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("7 L (0,0) ", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" (4,0)")) << lines[0];
    int points = 0;
    for (std::size_t at = lines[0].find('('); at != std::string::npos; at = lines[0].find('(', at + 1), ++points) {
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str() + at, "(%lf,%lf)", &x, &y), 2);
        // The middle fit point gives 2 * (4 - 2) / 4 = 1. The text has six significant digits, so
        // x is off by up to 5e-6; the slope is at most 1, which keeps the error in y below 1e-5.
        EXPECT_NEAR(y, x * (4 - x) / 4, 1e-5) << x;
    }
    EXPECT_GT(points, 10);
}

// count may be at most 3, the length of xs and ys. The miter stays (0,1) at each vertex, so the
// third one, (10,10), puts the first element at (10,10.5).
test::Pairs MLine(int flags, std::size_t count)
{
    // A straight run along x; elements at +0.5 and -0.5 along the miter (+y).
    test::Pairs p{{0, "MLINE"}, {62, "3"}, {71, std::to_string(flags)}, {72, std::to_string(count)}, {73, "2"}};
    const double xs[] = {0, 10, 10};
    const double ys[] = {0, 0, 10};
    for (std::size_t j = 0; j < count; ++j)
        p = p + test::Pairs{{11, test::Number(xs[j])}, {21, test::Number(ys[j])}, {12, "1"}, {22, "0"}, {13, "0"},
                            {23, "1"}, {74, "1"}, {41, "0.5"}, {75, "0"}, {74, "1"}, {41, "-0.5"}, {75, "0"}};
    return p;
}

TEST(DxfMLines, ElementsAreParallelsAtTheirParameters)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(test::DxfLines(test::EntitiesFile(MLine(1, 2))), (Lines{"3 L (0,0.5) (10,0.5)", "3 L (0,-0.5) (10,-0.5)"}));
    // Closed is bit 2: flags 2 and 7 close, 1 does not.
    for (int flags : {2, 7})
        EXPECT_EQ(test::DxfLines(test::EntitiesFile(MLine(flags, 3)))[0], "3 L (0,0.5) (10,0.5) (10,10.5) (0,0.5)")
            << flags;
    // A missing parameter reads as 0; one vertex gives nothing.
    const test::Pairs missing{{0, "MLINE"}, {73, "1"}, {11, "0"}, {21, "0"}, {12, "1"}, {13, "0"}, {23, "1"},
                              {11, "5"}, {21, "0"}, {12, "1"}, {13, "0"}, {23, "1"}, {74, "1"}, {41, "2"}};
    // The first vertex has no 41, so it stays at (0,0); the second moves 2 along its miter, from
    // (5,0) to (5,2).
    EXPECT_EQ(test::DxfLines(test::EntitiesFile(missing)), (Lines{"7 L (0,0) (5,2)"}));
    EXPECT_EQ(test::DxfLines(test::EntitiesFile(MLine(1, 1))), Lines{});
}

} // namespace
} // namespace fennick
