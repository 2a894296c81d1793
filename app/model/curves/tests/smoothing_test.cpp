/*
 * Checks two ways of smoothing a polyline, SmoothPoints and SmoothPolylineByLevel, and then the
 * angle, height, sampling and weight functions by themselves. Both smoothers take a closed flag,
 * the points and a level, and give a result that tests false when the input is refused; where a
 * list is due, the tests dereference it directly. Points that must survive are compared exactly or
 * within a small tolerance, while added points are mostly held to bounds.
 */
#include "curves/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using qm::PointF;
using Points = std::vector<PointF>;

void ExpectNear(const Points& got, const Points& want, float tol = 1e-5f)
{
    // Ends the helper before got[i] could run past a shorter result; the calling test still goes
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}

bool Contains(const Points& pts, PointF p, float tol)
{
    return std::any_of(pts.begin(), pts.end(),
                       [&](PointF q) { return std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol; });
}

const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(SmoothPoints, ThreePointsOnALineGainSplinePoints)
{
    const Points line = {{0, 0}, {1, 0}, {2, 0}};
    // Level 1 adds one point per segment, level 2 adds two. The values fit a cubic with tangents
    // 0.6 at the ends and 1.2 in the middle: halfway along the first segment, 0.5 + (0.6 - 1.2) /
    // 8 = 0.425.
    ExpectNear(*SmoothPoints(false, line, 1), {{0, 0}, {0.425f, 0}, {1, 0}, {1.575f, 0}, {2, 0}});
    ExpectNear(*SmoothPoints(false, line, 2),
               {{0, 0}, {0.259259f, 0}, {0.607407f, 0}, {1, 0}, {1.392593f, 0}, {1.740741f, 0}, {2, 0}});
}

TEST(SmoothPoints, CornersAndShortSegmentsStay)
{
    for (int level : {1, 2})
        ExpectNear(*SmoothPoints(true, kSquare, level), kSquare);
    // Steps of 0.2 gain no points even at level 2, although the run is straight.
    const Points shortSteps = {{0, 0}, {0.2f, 0}, {0.4f, 0}, {0.6f, 0}};
    ExpectNear(*SmoothPoints(false, shortSteps, 2), shortSteps);
    const Points same(5, PointF{3, 4});
    EXPECT_EQ(*SmoothPoints(true, same, 1), same);
    EXPECT_FALSE(SmoothPoints(false, Points{{0, 0}, {1, 1}}, 1));
}

TEST(SmoothPoints, KeepsEveryInputPointOfACurvedRun)
{
    Points arc;
    // Radius 20 times 0.05 radians gives chords of about 1 with a turn of about 3 degrees, gentle
    // enough to be smoothed.
    for (int i = 0; i < 12; ++i)
        arc.push_back({static_cast<float>(20 * std::cos(i * 0.05)), static_cast<float>(20 * std::sin(i * 0.05))});
    for (int level : {0, 1, 2, 9}) { // out-of-range levels use the nearest row
        const Points out = *SmoothPoints(true, arc, level);
        // An input point plus at most one or two added ones: with 12 points the limit is 25 up to
        // level 1 and 37 from level 2.
        const int most = level >= 2 ? 3 : 2;
        EXPECT_GT(out.size(), arc.size());
        EXPECT_LE(out.size(), most * arc.size() + 1);
        for (PointF p : arc)
            EXPECT_TRUE(Contains(out, p, 1e-4f)) << p.x << "," << p.y;
    }
}

TEST(SmoothPolylineByLevel, SquareKeepsItsCornersAndSides)
{
    const Points out = *SmoothPolylineByLevel(true, kSquare, 3);
    for (PointF p : kSquare)
        EXPECT_TRUE(Contains(out, p, 0)) << p.x << "," << p.y;
    for (PointF p : out) {
        // Needs the range test as well, since (10, 50) would pass this one alone.
        bool onSide = p.x == 0 || p.x == 10 || p.y == 0 || p.y == 10;
        bool inside = p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 10;
        EXPECT_TRUE(onSide && inside) << p.x << "," << p.y;
    }
}

TEST(SmoothPolylineByLevel, DegenerateInput)
{
    const Points same(4, PointF{3, 4});
    // Coinciding points shrink to two copies, whether the list is closed or open.
    for (bool closed : {false, true})
        EXPECT_EQ(*SmoothPolylineByLevel(closed, same, 3), (Points{{3, 4}, {3, 4}}));
    // A negative level is refused here, whereas SmoothPoints falls back to its nearest row.
    EXPECT_FALSE(SmoothPolylineByLevel(true, kSquare, -1));
    EXPECT_FALSE(SmoothPolylineByLevel(true, Points{{0, 0}, {1, 0}}, 3));
}

TEST(SmoothPolylineByLevel, OpenListEndsOnItsLastVertex)
{
    const Points zig = {{0, 0}, {5, 2}, {10, 0}, {15, 2}, {20, 0}};
    for (int level : {3, 4, 5}) {
        const Points out = *SmoothPolylineByLevel(false, zig, level);
        EXPECT_EQ(out.front(), zig.front());
        EXPECT_EQ(out.back(), zig.back());
    }
}

TEST(SmoothPolylineByLevel, LongRunsOfShortChordsStayFinite)
{
    // Once broken: a run grown from chords below the shortest chord reached a
    // degree whose factorial overflowed, and the outline became NaN.
    Points zig;
    for (int i = 0; i < 1000; ++i)
        zig.push_back({i * 0.01f, (i % 2) * 0.01f});
    Points fine;
    // 400 points span just 0.008 units, so the jump to (5, 5) after them mixes tiny chords with a
    // very long one.
    for (int i = 0; i < 400; ++i)
        fine.push_back({i * 0.00002f, 0});
    fine.push_back({5, 5});
    for (const auto& [pts, level] : {std::pair{zig, 5}, std::pair{fine, 3}}) {
        for (bool closed : {false, true}) {
            const Points out = *SmoothPolylineByLevel(closed, pts, level);
            ASSERT_FALSE(out.empty());
            for (PointF p : out)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "level " << level;
        }
    }
}

TEST(SmoothingMath, LineAngleAndRelativeHeight)
{
    struct Row {
        PointF a, b, c, d;
        double angle;
    };
    // The angle is 180 less the change of direction: (1, 0) followed by (1, 1) turns by 45 degrees
    // and gives 135.
    const Row rows[] = {
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, 180}, // straight on
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, 90},  // right angle
        {{0, 0}, {0, 1}, {0, 1}, {0, 0}, 0},   // reversal
        {{0, 0}, {1, 0}, {1, 0}, {0, 0}, 180}, // two horizontal segments
        {{0, 0}, {0, 0}, {1, 0}, {1, 1}, 180}, // degenerate
        {{0, 0}, {1, 0}, {1, 0}, {2, 1}, 135},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(LineAngleDegrees(r.a, r.b, r.c, r.d), r.angle, 1e-9);
    // The middle point is 1 above a chord of length 2, hence 0.5.
    EXPECT_NEAR(RelativeHeight({0, 0}, {1, 1}, {2, 0}), 0.5, 1e-12);
    EXPECT_EQ(RelativeHeight({0, 0}, {1, 1}, {2, 2}), 0.0);
    EXPECT_EQ(RelativeHeight({0, 0}, {0, 0}, {2, 2}), 0.0);
}

TEST(SmoothingMath, BezierPieceEndsExactlyOnItsLastPoint)
{
    Points run;
    for (int i = 0; i < 101; ++i)
        run.push_back({i * 0.37f, std::sin(i * 0.3f) * 3});
    const Points piece = SampleBezierPiece(run);
    // 101 points become 303; the short run below, with chords of 0.1 and about 0.14, keeps its
    // count of 3.
    EXPECT_EQ(piece.size(), 3 * run.size()); // mean chord above 0.6
    EXPECT_EQ(piece.front(), run.front());
    EXPECT_EQ(piece.back(), run.back());
    const Points near = {{0, 0}, {0.1f, 0}, {0.2f, 0.1f}};
    EXPECT_EQ(SampleBezierPiece(near).size(), 3u);
}

TEST(SmoothingMath, WeightsWithoutFactorials)
{
    EXPECT_EQ(Factorial(5), 120.0);
    EXPECT_EQ(Binomial(5, 2), 10.0);
    EXPECT_EQ(BernsteinBasis(3, 0, 0.0), 1.0); // 0^0 is 1
    EXPECT_EQ(BernsteinBasis(3, 3, 1.0), 1.0);
    double sum = 0;
    // The weights of one degree add up to 1 for any t. Degree 400 matters because a double holds
    // factorials only up to 170!, so weights built from them would be lost.
    for (int k = 0; k <= 400; ++k)
        sum += BernsteinBasis(400, k, 0.37);
    EXPECT_NEAR(sum, 1.0, 1e-9);
    try {
        Factorial(-1);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "n is less than 0");
    }
    EXPECT_THROW(BernsteinBasis(-2, 0, 0.5), std::domain_error);
    // The chords are 5 and 1, so the mean is 3; a single point has no chord and must not lead to a
    // division by zero.
    EXPECT_EQ(MeanChordLength(Points{{0, 0}, {3, 4}, {3, 5}}), 3.0);
    EXPECT_EQ(MeanChordLength(Points{{1, 1}}), 0.0);
}

} // namespace
