/*
 * Tests splitting a cubic with CBezier::PointAt and searching for a parameter with
 * FindBezierParam. The split is checked once by exact control points and once by comparing
 * positions along both parts with the whole curve. The search is driven by a table and its
 * parameters are compared exactly, so the expected values are built by the same kind of repeated
 * addition.
 */
#include "curves/bezier.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using qm::PointF;

TEST(CBezierPointAt, SplitsIntoTheTwoHalvesOfTheWorkedExample)
{
    CBezier curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    std::array<PointD, 4> first;
    // The part before the parameter goes to the array, and the object itself keeps the part after
    // it.
    curve.PointAt(first, 0.5);
    EXPECT_EQ(first, (std::array<PointD, 4>{{{0, 0}, {0, 5}, {2.5, 7.5}, {5, 7.5}}}));
    EXPECT_EQ(curve.p, (std::array<PointD, 4>{{{5, 7.5}, {7.5, 7.5}, {10, 5}, {10, 0}}}));
}

TEST(CBezierPointAt, BothPartsTraceTheOriginalCurve)
{
    const PointF pts[4] = {{1, 2}, {-3, 14}, {22, 9}, {8, -5}};
    CBezier second({1, 2}, {-3, 14}, {22, 9}, {8, -5});
    std::array<PointD, 4> first;
    const double t = 0.3;
    second.PointAt(first, t);
    auto f = [](const std::array<PointD, 4>& p) {
        return std::array<PointF, 4>{{{float(p[0].x), float(p[0].y)},
                                      {float(p[1].x), float(p[1].y)},
                                      {float(p[2].x), float(p[2].y)},
                                      {float(p[3].x), float(p[3].y)}}};
    };
    for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        double ox, oy, ax, ay, bx, by, cx, cy;
        auto a = f(first), b = f(second.p);
        EvalCubicBezier(ax, ay, a[0], a[1], a[2], a[3], u);
        // Position u on the first part is u * t on the whole curve, and on the second t + u * (1 -
        // t): for u = 0.5 these are 0.15 and 0.65.
        EvalCubicBezier(ox, oy, pts[0], pts[1], pts[2], pts[3], u * t);
        EXPECT_NEAR(ax, ox, 1e-5);
        EXPECT_NEAR(ay, oy, 1e-5);
        EvalCubicBezier(bx, by, b[0], b[1], b[2], b[3], u);
        EvalCubicBezier(cx, cy, pts[0], pts[1], pts[2], pts[3], t + u * (1 - t));
        EXPECT_NEAR(bx, cx, 1e-5);
        EXPECT_NEAR(by, cy, 1e-5);
    }
}

// Adds instead of multiplying because the rounding differs: ten steps of 0.1 stop just short of 1.
double SumOfSteps(double h, int steps)
{
    double t = 0;
    for (int i = 0; i < steps; ++i)
        t += h;
    return t;
}

TEST(FindBezierParam, FirstSampleNearThePointByRepeatedSteps)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::array<PointF, 4> curve;
        PointF q;
        int found;
        double t;
        const char* what;
    };
    // With evenly spaced control points x is 30t in the first row. Step 14 reaches x = 14, about
    // 1.41 from (15, 1), while step 13 is about 2.24 away and is passed over.
    const Row rows[] = {
        {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}}}, {15, 1}, 1, SumOfSteps(1.0 / 30, 14), "fourteen steps of 1/30"},
        {{{{0, 0}, {3, 0}, {6, 0}, {9, 0}}}, {10.5f, 0}, 1, 0.9999999999999999, "short curve: tenth sample"},
        {{{{0, 0}, {3, 0}, {6, 0}, {9, 0}}}, {0, 0.5f}, 1, 0.1, "t = 0 is never sampled"},
        {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}}}, {15, 2.5f}, 0, -7, "too far from every sample"},
        {{{{0, 0}, {inf, 0}, {20, 0}, {30, 0}}}, {15, 0}, 0, -7, "infinite control point"},
        {{{{0, 0}, {1e30f, 0}, {-1e30f, 0}, {30, 0}}}, {5, 5}, 0, -7, "huge polygon, capped samples"},
    };
    EXPECT_EQ(SumOfSteps(0.1, 10), 0.9999999999999999);
    for (const Row& r : rows) {
        // A value no search yields, so the failing rows also show that t is left untouched.
        double t = -7;
        EXPECT_EQ(FindBezierParam(r.curve, r.q.x, r.q.y, t), r.found) << r.what;
        EXPECT_EQ(t, r.t) << r.what;
    }
}

} // namespace
