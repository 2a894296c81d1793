/*
 * Tests how paths are built, joined, reversed, validated and bounded, mostly by comparing the
 * stored points and type bytes with values worked out by hand. Many cases are tables of rows run
 * through one loop, with the row's inputs printed on failure where they help. Failure cases begin
 * with a small path already in place, so they can show that a refused call leaves its points
 * alone. Exact comparison is used where a coordinate must carry no rounding, and a tolerance
 * elsewhere.
 */
#include "path_test_util.h"

#include <cmath>
#include <limits>

namespace qm {
namespace {

using test::ExpectPoints;
using test::TypesOf;

constexpr std::uint8_t B = kPointBezier;
constexpr float K5 = 2.7614237f; // 5 * 4/3 tan(22.5 deg): quarter-circle handle for radius 5

TEST(PathShapes, EllipseIsThirteenPointsClockwiseFromTheRightMidpoint)
{
    Path p;
    ASSERT_EQ(p.AddEllipse(0, 0, 10, 10), PathStatus::Ok);
    // One start point and four quarter curves of three points each make 13. The handles reach K5
    // from each edge midpoint along the box's side.
    ExpectPoints(p, {{10, 5}, {10, 5 + K5}, {5 + K5, 10}, {5, 10}, {5 - K5, 10}, {0, 5 + K5}, {0, 5},
                     {0, 5 - K5}, {5 - K5, 0}, {5, 0}, {5 + K5, 0}, {10, 5 - K5}, {10, 5}});
    EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{0, B, B, B, B, B, B, B, B, B, B, B, B | kPointClose}));
    // Anchors sit exactly on the box's edge midpoints.
    EXPECT_EQ(p.Points()[3], (PointF{5, 10}));
    // The last point repeats the first exactly, and the close flag comes on top of it.
    EXPECT_EQ(p.Points()[12], p.Points()[0]);
}

TEST(PathShapes, RectangleIsFourPointsClosedClockwise)
{
    Path p;
    ASSERT_EQ(p.AddRectangle({1, 2, 3, 4}), PathStatus::Ok);
    ExpectPoints(p, {{1, 2}, {4, 2}, {4, 6}, {1, 6}}, 0);
    // The fourth corner carries the close flag; the first corner is not stored a second time.
    EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{0, 1, 1, 1 | kPointClose}));
}

TEST(PathShapes, QuarterArcEndsExactlyOnItsEndPoint)
{
    Path p;
    ASSERT_EQ(p.AddArc(-2, 0, 4, 4, 180, 90), PathStatus::Ok);
    // Handle length grows with the radius: 2 * 2.7614 / 5 is about 1.1046 for radius 2.
    const float k2 = 2 * K5 / 5;
    // The box's centre is (0, 2), so 180 degrees is the left midpoint (-2, 2) and a quarter turn
    // on is the top midpoint (0, 0).
    ExpectPoints(p, {{-2, 2}, {-2, 2 - k2}, {-k2, 0}, {0, 0}});
    // ExpectPoints is followed by an exact comparison because rounding in the sine or cosine could
    // leave the end slightly off zero.
    EXPECT_EQ(p.Points()[3], (PointF{0, 0}));
    EXPECT_GT(p.Points()[3].x, p.Points()[2].x); // moving +x at the end
    EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{0, B, B, B}));
}

TEST(PathShapes, ArcPiecesAndEnds)
{
    struct Row {
        float x, y, w, h, start, sweep;
        std::size_t count;
        PointF first, last;
    };
    // Offset of a 45 degree point on a circle of radius 5, about 3.5355 on both axes.
    const float r45 = 5 * std::sqrt(0.5f);
    // The count is one start plus three per piece of at most 90 degrees: a sweep of 100 needs two
    // pieces and so 7 points, and a sweep of 0 leaves the start alone. In the last row the ray at
    // 45 degrees has equal x and y offsets t from the centre, with t*t/100 + t*t/25 = 1, which
    // gives t = 4.472136.
    const Row rows[] = {
        {0, 0, 10, 10, 0, -90, 4, {10, 5}, {5, 0}},              // counter-clockwise quarter
        {0, 0, 10, 10, 90, 180, 7, {5, 10}, {5, 0}},             // two pieces
        {0, 0, 10, 10, 0, 400, 13, {10, 5}, {10, 5}},            // clamped to a full turn, left open
        {0, 0, 10, 10, 0, 45, 4, {10, 5}, {5 + r45, 5 + r45}},   // one piece under 90
        {0, 0, 10, 10, 10, 100, 7, {9.9240388f, 5.8682409f}, {3.2898993f, 9.6984631f}},
        {0, 0, 20, 10, 45, 0, 1, {10 + 4.472136f, 5 + 4.472136f}, {10 + 4.472136f, 5 + 4.472136f}}, // ray angle
    };
    for (const Row& r : rows) {
        Path p;
        ASSERT_EQ(p.AddArc(r.x, r.y, r.w, r.h, r.start, r.sweep), PathStatus::Ok);
        // Asserted rather than expected, since front() and back() below need at least one point.
        ASSERT_EQ(p.PointCount(), r.count) << r.start << " " << r.sweep;
        EXPECT_NEAR(p.Points().front().x, r.first.x, 1e-5) << r.start << " " << r.sweep;
        EXPECT_NEAR(p.Points().front().y, r.first.y, 1e-5) << r.start << " " << r.sweep;
        EXPECT_NEAR(p.Points().back().x, r.last.x, 1e-5) << r.start << " " << r.sweep;
        EXPECT_NEAR(p.Points().back().y, r.last.y, 1e-5) << r.start << " " << r.sweep;
        EXPECT_FALSE(ClosesFigure(p.Types().back()));
    }
}

TEST(PathFigures, PrimitivesJoinTheOpenFigureWithoutRepeatingItsLastPoint)
{
    Path p;
    p.AddLine(0, 0, 1, 0);
    p.AddLine(1, 0, 2, 0);                  // same point: not stored again
    p.AddBezier({3, 0}, {4, 1}, {5, 1}, {6, 0}); // joined by a line
    p.AddArc(6, -2, 4, 4, 180, 90);          // starts on (6, 0): joined without a point
    // The running count is 2 after the first line, 3 after the second, 7 after the joining line
    // and the curve, and 10 after the arc, whose start is dropped.
    EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{0, 1, 1, 1, B, B, B, B, B, B}));
    p.CloseFigure();
    p.AddLines(std::vector<PointF>{{9, 9}}); // a new figure after close
    p.AddEllipse(0, 0, 2, 2);                // an ellipse is its own figure
    p.AddLine(0, 0, 1, 1);                   // and after it another begins
    // The lone point at index 10 stays open when the ellipse starts at 11. The ellipse's 13 points
    // end at index 23, so the last line starts at 24.
    EXPECT_EQ(p.Figures(), (std::vector<FigureSpan>{{0, 10, true}, {10, 1, false}, {11, 13, true}, {24, 2, false}}));
}

TEST(PathFigures, AddPathConnectRule)
{
    Path open, closed;
    // This starts away from the base path's end at (1, 0), so a join has to show up as a line to a
    // stored point.
    open.AddLine(10, 0, 11, 0);
    closed.AddRectangle({20, 0, 1, 1});
    struct Row {
        bool baseClosed;
        const Path* added;
        bool connect;
        std::uint8_t joinType;
    };
    // Row by row, one of the conditions for joining is taken away; only the first row meets them
    // all.
    const Row rows[] = {
        {false, &open, true, kPointLine},    // both open: one figure
        {false, &open, false, kPointStart},  // not connected
        {true, &open, true, kPointStart},    // this figure closed
        {false, &closed, true, kPointStart}, // added figure closed
    };
    for (const Row& r : rows) {
        Path p;
        p.AddLine(0, 0, 1, 0);
        if (r.baseClosed)
            p.CloseFigure();
        ASSERT_EQ(p.AddPath(*r.added, r.connect), PathStatus::Ok);
        ASSERT_EQ(p.PointCount(), 2 + r.added->PointCount());
        // The base path holds points 0 and 1, so index 2 is the first added point, the one whose
        // kind a join changes.
        EXPECT_EQ(p.Types()[2], r.joinType) << r.baseClosed << r.connect;
    }
    Path self;
    self.AddLine(0, 0, 1, 1);
    // Reads and grows the same path. Its last figure and its first are the same open one, so the
    // repeated start turns into a line.
    self.AddPath(self, true);
    EXPECT_EQ(TypesOf(self), (std::vector<std::uint8_t>{0, 1, 1, 1}));
}

// Only the added path's first figure decides the join, whatever follows it.
TEST(PathFigures, AddPathJoinsOnTheFirstFigureAlone)
{
    // The mixed paths hold a close flag somewhere, so finding one is not enough; the end of the
    // first figure has to be located.
    Path openThenClosed, closedThenOpen, longOpenThenClosed;
    openThenClosed.AddLine(10, 0, 11, 0);
    openThenClosed.AddRectangle({20, 0, 1, 1});
    closedThenOpen.AddLine(10, 0, 11, 0);
    closedThenOpen.CloseFigure();
    closedThenOpen.AddLine(30, 0, 31, 0);
    // Forty points put the end of the first figure far from the start, so the search for it has to
    // run a long way.
    std::vector<PointF> run;
    for (int i = 0; i < 40; ++i)
        run.push_back({static_cast<float>(i), static_cast<float>(i % 3)});
    longOpenThenClosed.AddLines(run);
    longOpenThenClosed.AddRectangle({50, 0, 1, 1});
    struct Row {
        const Path* added;
        std::uint8_t joinType;
    };
    const Row rows[] = {{&openThenClosed, kPointLine}, {&closedThenOpen, kPointStart}, {&longOpenThenClosed, kPointLine}};
    for (const Row& r : rows) {
        Path p;
        p.AddLine(0, 0, 1, 0);
        ASSERT_EQ(p.AddPath(*r.added, true), PathStatus::Ok);
        ASSERT_EQ(p.PointCount(), 2 + r.added->PointCount());
        EXPECT_EQ(p.Types()[2], r.joinType);
    }
}

// A coordinate that is not finite anywhere in the points refuses the call.
TEST(PathStatusWord, NonFinitePointsAnywhereAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (std::size_t at = 0; at < 7; ++at)
        for (int axis = 0; axis < 2; ++axis) {
            // Seven points are a valid count for both calls, one start and two curves for
            // AddBeziers, so only the bad coordinate can cause the refusal.
            std::vector<PointF> pts(7, PointF{1, 2});
            (axis == 0 ? pts[at].x : pts[at].y) = at % 2 == 0 ? nan : -inf;
            Path p;
            p.AddLine(0, 0, 1, 1);
            EXPECT_EQ(p.AddBeziers(pts), PathStatus::InvalidParameter) << at << axis;
            EXPECT_EQ(p.AddLines(pts), PathStatus::InvalidParameter) << at << axis;
            // Both refused calls must leave just the two points of the first line.
            EXPECT_EQ(p.PointCount(), 2u);
        }
}

TEST(PathReverse, ReversesFiguresAndPointsKeepingTriplesAndFlags)
{
    // A closed figure of three points, then an open one of a start, a curve and a line whose end
    // carries a marker.
    const std::vector<PointF> pts = {{0, 0}, {10, 0}, {10, 10}, {20, 0}, {21, 1}, {22, 1}, {23, 0}, {24, 0}};
    const std::vector<std::uint8_t> types = {0, 1, 1 | kPointClose, 0, B, B, B, 1 | kPointMarker};
    Path p;
    ASSERT_EQ(Path::FromArrays(pts, types, p), PathStatus::Ok);
    ASSERT_EQ(p.Reverse(), PathStatus::Ok);
    ExpectPoints(p, {{24, 0}, {23, 0}, {22, 1}, {21, 1}, {20, 0}, {10, 10}, {10, 0}, {0, 0}}, 0);
    // The marker moves with (24, 0), which is now a start point, and the line that led to it now
    // leaves it. The close flag does not stay with (10, 10) but goes to (0, 0), the new end of its
    // figure.
    EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{kPointMarker, 1, B, B, B, 0, 1, 1 | kPointClose}));
    // Reversing twice must bring back the original types, flags included.
    p.Reverse();
    EXPECT_EQ(TypesOf(p), types);
}

TEST(PathArrays, ValidationRefusesMalformedTypeArrays)
{
    struct Row {
        std::vector<std::uint8_t> types;
        PathStatus want;
    };
    const Row rows[] = {
        {{}, PathStatus::Ok},
        {{0, 1, 1}, PathStatus::Ok},
        {{0, B, B, B | kPointClose, 0, 1}, PathStatus::Ok},
        {{0, 1 | kPointMarker, 1 | kPointDashMode, 0 | 0x40}, PathStatus::Ok}, // flags kept as given
        {{1, 1}, PathStatus::InvalidParameter},                               // no start point
        {{B, B, B}, PathStatus::InvalidParameter},                            // leading Bezier points
        {{0, B, B}, PathStatus::InvalidParameter},                            // incomplete triple
        {{0, B, B, 1}, PathStatus::InvalidParameter},                         // triple cut by a line
        {{0, B, B, 0, B}, PathStatus::InvalidParameter},                      // triple cut by a figure
        {{0, B, B | kPointClose, B}, PathStatus::InvalidParameter},           // close inside a triple
        {{0, 1 | kPointClose, 1}, PathStatus::InvalidParameter},              // close inside a figure
        {{0, 2}, PathStatus::InvalidParameter},                               // unknown kind
    };
    for (const Row& r : rows) {
        // The points are finite and match the types in number, so the type array alone decides the
        // result.
        std::vector<PointF> pts(r.types.size(), PointF{1, 2});
        Path p;
        // Gives the refused rows something to preserve and the accepted rows something to replace.
        p.AddLine(5, 5, 6, 6);
        EXPECT_EQ(Path::FromArrays(pts, r.types, p), r.want) << ::testing::PrintToString(r.types);
        if (r.want == PathStatus::Ok) {
            EXPECT_EQ(TypesOf(p), r.types);
        } else {
            EXPECT_EQ(p.PointCount(), 2u); // left as it was
            EXPECT_EQ(p.LastStatus(), r.want);
        }
    }
    const std::uint8_t two[] = {0, 1};
    const PointF nan[] = {{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    const PointF one[] = {{0, 0}};
    Path p;
    EXPECT_EQ(Path::FromArrays(nan, two, p), PathStatus::InvalidParameter);
    // One point against two types: the lengths must agree.
    EXPECT_EQ(Path::FromArrays(one, two, p), PathStatus::InvalidParameter);
}

TEST(PathArrays, PolylineIsWhatAddLinesMakesOnAnEmptyPath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lists cover a single point, repeated points, an empty list and a coordinate that is not
    // a number. Repeats are kept, because AddLines compares only the first point with what is
    // already stored.
    const std::vector<std::vector<PointF>> lists = {
        {{1, 2}}, {{0, 0}, {3, 4}}, {{0, 0}, {0, 0}, {5, 1}, {5, 1}}, {}, {{0, 0}, {nan, 1}},
    };
    for (const std::vector<PointF>& list : lists) {
        Path lines;
        const PathStatus want = lines.AddLines(list);
        // A Winding path that already has a figure shows that the call replaces the figures but
        // keeps the fill mode.
        Path made(FillMode::Winding);
        made.AddLine(5, 5, 6, 6);
        // The call may take over the vector it is given, so a copy is passed and the table stays
        // intact.
        std::vector<PointF> points = list;
        EXPECT_EQ(Path::FromPolyline(std::move(points), made), want);
        EXPECT_EQ(made.GetFillMode(), FillMode::Winding);
        if (want == PathStatus::Ok) {
            EXPECT_EQ(test::PointsOf(made), test::PointsOf(lines));
            EXPECT_EQ(TypesOf(made), TypesOf(lines));
        } else {
            EXPECT_EQ(made.PointCount(), 2u); // left as it was
            EXPECT_EQ(made.LastStatus(), want);
        }
    }
}

TEST(PathStatusWord, AFailingCallChangesNothingAndIsKept)
{
    const float inf = std::numeric_limits<float>::infinity();
    Path p;
    // The large coordinate is valid by itself; scaling it by 1e30 gives 1e60, far beyond the float
    // range, so Transform has to refuse.
    p.AddLine(0, 0, 1e30f, 0);
    EXPECT_EQ(p.AddEllipse(0, 0, 0, 5), PathStatus::InvalidParameter);
    EXPECT_EQ(p.AddArc(0, 0, 5, -1, 0, 90), PathStatus::InvalidParameter);
    EXPECT_EQ(p.AddLine(0, inf, 1, 1), PathStatus::InvalidParameter);
    EXPECT_EQ(p.AddLines({}), PathStatus::InvalidParameter);
    // Five points leave one over after the start and one full curve.
    EXPECT_EQ(p.AddBeziers(std::vector<PointF>(5)), PathStatus::InvalidParameter);
    EXPECT_EQ(p.Transform(Matrix2D::Scaling(1e30f, 1)), PathStatus::InvalidParameter); // would overflow
    EXPECT_EQ(p.PointCount(), 2u);
    EXPECT_EQ(p.Points()[1], (PointF{1e30f, 0}));
    // A stored failure does not block later additions, and their success does not clear it;
    // ClearStatus does.
    EXPECT_EQ(p.AddLine(1, 1, 2, 2), PathStatus::Ok);
    EXPECT_EQ(p.LastStatus(), PathStatus::InvalidParameter); // processing went on, status kept
    p.ClearStatus();
    EXPECT_EQ(p.LastStatus(), PathStatus::Ok);
}

TEST(PathBounds, StoredPointsIncludingControlPoints)
{
    Path p;
    EXPECT_EQ(p.GetBounds(), (RectF{0, 0, 0, 0}));
    p.AddBezier({0, 0}, {2, 8}, {6, -4}, {10, 0});
    // The height runs from the control point at -4 to the one at 8, giving 12, although the curve
    // itself rises to less than 4.
    EXPECT_EQ(p.GetBounds(), (RectF{0, -4, 10, 12}));
}

} // namespace
} // namespace qm
