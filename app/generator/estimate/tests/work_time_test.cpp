#include "estimate/work_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// An open polyline through the points, owned by the test.
struct Polyline {
    explicit Polyline(const std::vector<std::pair<double, double>>& points)
    {
        for (std::size_t i = 1; i < points.size(); ++i) {
            auto* s = new PathSegment;
            s->startX = points[i - 1].first;
            s->startY = points[i - 1].second;
            s->endX = points[i].first;
            s->endY = points[i].second;
            AppendPathSegment(&object.segments, s);
        }
    }
    ~Polyline() { FreePathSegments(object.segments); }
    Polyline(const Polyline&) = delete;
    Polyline& operator=(const Polyline&) = delete;
    PathObject object;
};

TEST(WorkTime, RunTimeFollowsTheTrapezoid)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float L, v, a, time;
    };
    const Case cases[] = {
        {100, 10, 100, 10.1f}, // D = 1: 99 / 10 + 0.2
        {1, 10, 100, 0.2f},    // L = D: the speed is never reached
        {0, 10, 100, 0.0f},
        {100, 0, 100, 0.0f}, // no division by a zero speed
        {100, 10, 0, 0.0f},  // nor by a zero acceleration
        {100, -5, 100, 0.0f},
        {100, inf, 100, 0.0f},
        {100, std::nanf(""), 100, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EstimateRunTime(c.L, c.v, c.a), c.time, 1e-5f) << c.L << ' ' << c.v << ' ' << c.a;
}

TEST(WorkTime, PathSplitsIntoRunsAtSharpTurnsOnly)
{
    const float v = 10.0f;
    const float a = 100.0f;
    // Closed square of side 10: right-angle turns keep one run of 40.
    Polyline square({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_FLOAT_EQ(EstimatePathTime(&square.object, v, a), EstimateRunTime(40, v, a));
    // Out and back: the reversing segment closes a run of 20, the last run is empty.
    Polyline back({{0, 0}, {10, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(EstimatePathTime(&back.object, v, a), EstimateRunTime(20, v, a));
    // A zero-length segment neither turns nor closes a run.
    Polyline still({{0, 0}, {5, 0}, {5, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(EstimatePathTime(&still.object, v, a), EstimateRunTime(10, v, a));
    // Zero speed or acceleration gives 0, and so does an empty object.
    EXPECT_EQ(EstimatePathTime(&square.object, 0.0f, a), 0.0f);
    EXPECT_EQ(EstimatePathTime(&square.object, v, 0.0f), 0.0f);
    PathObject empty;
    EXPECT_EQ(EstimatePathTime(&empty, v, a), 0.0f);
}

} // namespace
