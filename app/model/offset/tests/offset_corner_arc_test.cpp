// Corner arcs built from the directions of their ends.
#include "../src/corner_arc_p.h"
#include "path2d/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using offset_detail::CornerArc;
using offset_detail::MakeCornerArc;

// Checks the cubic pieces that MakeCornerArc builds from two ends, a centre, a radius and a way to
// turn. The first three tests run over one table of corners given in degrees: OnCircle turns a
// corner into float ends, Make builds the arc, and the result is held against the bisector, the
// circle itself or the path's own arc. The other tests pass points directly, for ends that give no
// arc, a quarter circle and ends almost opposite. Where the table is used, tolerances grow with
// Step, because coordinates far from the origin are coarser.
constexpr double kDegree = std::numbers::pi / 180.0;

struct Corner {
    qm::PointF centre;
    float radius;
    double startDeg;
    double turnDeg; // positive: counterclockwise
};

// Works in double and rounds once, on return. The same corner and angle therefore give the same
// floats each time, which lets a test compare the arc's ends exactly.
qm::PointF OnCircle(const Corner& c, double deg)
{
    return {static_cast<float>(c.centre.x + c.radius * std::cos(deg * kDegree)),
            static_cast<float>(c.centre.y + c.radius * std::sin(deg * kDegree))};
}

CornerArc Make(const Corner& c)
{
    return MakeCornerArc(OnCircle(c, c.startDeg), OnCircle(c, c.startDeg + c.turnDeg), c.centre, c.radius,
                         c.turnDeg > 0);
}

qm::PointF Cubic(const qm::PointF* p, double t)
{
    const double u = 1 - t;
    // The four weights sum to 1 for every t, and t = 0 and t = 1 give p[0] and p[3] themselves.
    // Four points must be readable from p.
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {static_cast<float>(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x),
            static_cast<float>(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y)};
}

// The float step at the largest coordinate of the corner.
double Step(const Corner& c)
{
    // The sum is at least as large as any coordinate on the circle. For centre (3000, 1200) and
    // radius 0.5 it is 4200.5, where neighbouring floats lie about 0.0005 apart.
    const float far = std::fabs(c.centre.x) + std::fabs(c.centre.y) + c.radius;
    return std::nextafter(far, INFINITY) - far;
}

// Turns sit on both sides of 90 degrees, where the piece count changes, and stay short of 180,
// where no arc is given.
const Corner kCorners[] = {
    {{0, 0}, 1, 0, 90},         {{0, 0}, 1, 0, -90},        {{10, -3}, 0.5f, 17, 89},   {{10, -3}, 0.5f, 17, 91},
    {{10, -3}, 0.5f, 200, -1},  {{10, -3}, 0.5f, 300, 179}, {{-4, 7}, 5, 135, -179.5},  {{-4, 7}, 5, 45, 120},
    {{3000, 1200}, 0.5f, 10, 60}, {{3000, 1200}, 0.5f, 250, -150}, {{-2.5f, 0.1f}, 0.05f, 95, 30},
    {{-2.5f, 0.1f}, 0.05f, -80, -100}, {{100, 100}, 3, 330, 0.01},
};

TEST(CornerArc, BeginsAndEndsOnItsPointsWithOnePieceUpTo90DegreesElseTwo)
{
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(testing::Message() << "start " << c.startDeg << " turn " << c.turnDeg << " r " << c.radius);
        const CornerArc arc = Make(c);
        // Two pieces share their meeting point, so they take 7 points, not 8. The check must stop
        // the test, as a count of 0 would make the index of the last point wrap round.
        ASSERT_EQ(arc.count, std::fabs(c.turnDeg) <= 90 ? 4u : 7u);
        EXPECT_EQ(arc.points[0], OnCircle(c, c.startDeg));
        EXPECT_EQ(arc.points[arc.count - 1], OnCircle(c, c.startDeg + c.turnDeg));
        if (arc.count == 7) {
            const qm::PointF middle = OnCircle(c, c.startDeg + c.turnDeg / 2);
            EXPECT_NEAR(std::hypot(arc.points[3].x - middle.x, arc.points[3].y - middle.y), 0, 2 * Step(c))
                << "two pieces meet on the bisector";
        }
    }
}

TEST(CornerArc, PointsLieOnTheCircleAndTurnTheArcsWay)
{
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(testing::Message() << "start " << c.startDeg << " turn " << c.turnDeg << " r " << c.radius);
        const CornerArc arc = Make(c);
        ASSERT_GT(arc.count, 0u);
        // A cubic of up to 90 degrees strays at most 0.028% of the radius.
        const double bound = 2.8e-4 * c.radius + 2 * Step(c);
        // Float rounding of the points, as an angle.
        const double slack = 4 * Step(c) / c.radius / kDegree;
        double previous = c.startDeg;
        for (std::size_t piece = 0; piece + 3 < arc.count; piece += 3)
            for (int k = 0; k <= 32; ++k) {
                const qm::PointF p = Cubic(arc.points + piece, k / 32.0);
                const double dx = static_cast<double>(p.x) - c.centre.x, dy = static_cast<double>(p.y) - c.centre.y;
                EXPECT_NEAR(std::hypot(dx, dy), c.radius, bound) << p.x << ", " << p.y;
                // Angles along the arc move steadily from start to end.
                double at = std::atan2(dy, dx) / kDegree;
                // atan2 answers within -180 to 180, so whole turns are added to land nearest the
                // previous angle. At the start of the 300 degree corner it gives about -60, which
                // becomes 300.
                at += 360 * std::round((previous - at) / 360);
                // The sign makes clockwise arcs count as forward too. Slack is needed because
                // rounding can set a sample slightly behind the one before.
                EXPECT_GE((at - previous) * (c.turnDeg > 0 ? 1 : -1), -slack);
                previous = at;
            }
        // Steady movement alone would also accept an arc that stops early, so the last angle must
        // reach the full turn.
        EXPECT_NEAR(previous, c.startDeg + c.turnDeg, slack);
    }
}

TEST(CornerArc, AgreesWithThePathsArcOfTheSameCircle)
{
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(testing::Message() << "start " << c.startDeg << " turn " << c.turnDeg << " r " << c.radius);
        const CornerArc arc = Make(c);
        qm::Path path;
        path.AddArc(c.centre.x - c.radius, c.centre.y - c.radius, 2 * c.radius, 2 * c.radius,
                    static_cast<float>(c.startDeg), static_cast<float>(c.turnDeg));
        // Both sides must split the turn alike, or the points compared by index below would not
        // correspond.
        ASSERT_EQ(path.PointCount(), arc.count);
        // Control points and the meeting point (the ends are the given points).
        for (std::size_t i = 1; i + 1 < arc.count; ++i) {
            EXPECT_NEAR(arc.points[i].x, path.Points()[i].x, 1e-5 * c.radius + 2 * Step(c)) << i;
            EXPECT_NEAR(arc.points[i].y, path.Points()[i].y, 1e-5 * c.radius + 2 * Step(c)) << i;
        }
    }
}

TEST(CornerArc, NoArcWithoutATurnOfItsWay)
{
    const qm::PointF v{2, 3};
    const qm::PointF east{2.5f, 3}, north{2, 3.5f}, west{1.5f, 3};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        qm::PointF from, to;
        bool counterclockwise;
    } cases[] = {
        {east, north, false},      // a quarter turn the other way
        {north, east, true},       // the same
        {east, east, true},        // no turn
        {east, west, true},        // half a turn: no way is known
        {east, west, false},       // the same
        {east, {nan, 3}, true},    // not finite
        {v, north, true},          // an end on the centre
    };
    for (const Case& k : cases)
        EXPECT_EQ(MakeCornerArc(k.from, k.to, v, 0.5f, k.counterclockwise).count, 0u)
            << k.from.x << ", " << k.from.y << " -> " << k.to.x << ", " << k.to.y;
    // The same ends taken the right way do give an arc, so the first two cases above fail for
    // their direction alone.
    EXPECT_EQ(MakeCornerArc(east, north, v, 0.5f, true).count, 4u);
    EXPECT_EQ(MakeCornerArc(north, east, v, 0.5f, false).count, 4u);
}

TEST(CornerArc, QuarterOfTheUnitCircleHasTheClassicControlLength)
{
    const CornerArc arc = MakeCornerArc({1, 0}, {0, 1}, {0, 0}, 1, true);
    ASSERT_EQ(arc.count, 4u);
    // The length is 4/3 of the tangent of a quarter of the turn: 90 / 4 = 22.5 degrees, or pi / 8,
    // gives about 0.5523.
    const double k = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
    EXPECT_NEAR(arc.points[1].x, 1, 1e-7);
    EXPECT_NEAR(arc.points[1].y, k, 1e-7);
    EXPECT_NEAR(arc.points[2].x, k, 1e-7);
    EXPECT_NEAR(arc.points[2].y, 1, 1e-7);
}

TEST(CornerArc, NearlyOppositeEndsGiveTwoQuarterLikePieces)
{
    // A turn a hair under half a turn, from rounding of the ends.
    const qm::PointF v{0, 0};
    // The cross product of the two directions is only 1e-7, yet still positive, so the turn is
    // counterclockwise and its middle is (0, 1).
    const qm::PointF from{1, 0}, to{-1, 1e-7f};
    const CornerArc arc = MakeCornerArc(from, to, v, 1, true);
    ASSERT_EQ(arc.count, 7u);
    EXPECT_NEAR(arc.points[3].x, 0, 1e-6);
    EXPECT_NEAR(arc.points[3].y, 1, 1e-6);
    for (const qm::PointF& p : arc.points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
