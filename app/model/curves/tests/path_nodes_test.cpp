/*
 * Pins down how hit testing, node insertion and figure reversal treat the points and type bytes of
 * a Path. Make builds a path from two parallel lists, and ExpectPath compares both lists whole, so
 * order, repeated points and close flags count as much as positions. A closed figure whose last
 * point differs from its start has one more edge that is not stored, and many expected lists turn
 * on when that edge appears or gets a point.
 */
#include "curves/bezier.h"
#include "curves/path_nodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qm::Path;
using qm::PointF;
// 0 starts a figure, L and B continue it, and C is or'ed into the last byte of a closed figure.
constexpr std::uint8_t L = qm::kPointLine, B = qm::kPointBezier, C = qm::kPointClose;

Path Make(const std::vector<PointF>& pts, const std::vector<std::uint8_t>& types)
{
    Path p;
    // EXPECT, because gtest's ASSERT macros do not compile in a function that returns a value.
    EXPECT_EQ(Path::FromArrays(pts, types, p), qm::PathStatus::Ok);
    return p;
}

Path Square() { return Make({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {0, L, L, L | C}); }
// A closed arch: a cubic up and over, then a line back under it.
Path Arch() { return Make({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, -20}}, {0, B, B, B, L | C}); }

void ExpectPath(const Path& p, const std::vector<PointF>& pts, const std::vector<std::uint8_t>& types)
{
    EXPECT_EQ(std::vector<PointF>(p.Points().begin(), p.Points().end()), pts);
    EXPECT_EQ(std::vector<std::uint8_t>(p.Types().begin(), p.Types().end()), types);
}

TEST(HitTestPathSegment, NodesEdgesAndTheClosingEdge)
{
    const Path square = Square(), arch = Arch();
    const Path open = Make({{0, 0}, {100, 0}}, {0, L});
    const Path empty;
    struct Row {
        const Path* path;
        PointF q;
        int hit, index;
        double t;
    };
    // The index names the point where the hit segment starts: (1, 50) lies halfway along the
    // closing edge from point 3, so 3 and 0.5. Near a node t is exactly 0, as (2, 2) shows, not
    // 0.02.
    const Row rows[] = {
        {&square, {50, 1}, 1, 0, 0.5},   {&square, {2, 2}, 1, 0, 0.0},   {&square, {1, 50}, 1, 3, 0.5},
        {&square, {101, 25}, 1, 1, 0.25}, {&square, {50, 50}, 0, 0, 0.0}, {&open, {50, 0}, 1, 0, 0.5},
        {&empty, {0, 0}, 0, 0, 0.0},      {&arch, {100, 60}, 0, 0, 0.0},  {&arch, {75, -10}, 1, 3, 0.5},
        {&arch, {25, -10}, 1, 4, 0.5},
    };
    for (const Row& r : rows) {
        // Starting at -1 proves that a miss writes both outputs too, as 0.
        int index = -1;
        double t = -1;
        EXPECT_EQ(HitTestPathSegment(*r.path, r.q.x, r.q.y, index, t), r.hit) << r.q.x << "," << r.q.y;
        EXPECT_EQ(index, r.index) << r.q.x << "," << r.q.y;
        EXPECT_NEAR(t, r.t, 1e-6) << r.q.x << "," << r.q.y;
    }
    int index = -1;
    double t = -1;
    // At t = 0.5 the cubic is at (50, 75), half a unit below the query.
    ASSERT_EQ(HitTestPathSegment(arch, 50, 75.5f, index, t), 1); // the cubic's top
    EXPECT_EQ(index, 0);
    EXPECT_GT(t, 0.45);
    EXPECT_LE(t, 0.5);
}

TEST(InsertPathNode, RotatesTheClosedFigureToTheNewStart)
{
    Path p = Square();
    // The new node (50, 0) becomes the start; the old start moves to the end and takes the close
    // flag.
    InsertPathNode(p, 0, 0.5);
    ExpectPath(p, {{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {0, L, L, L, L | C});
    p = Square();
    InsertPathNode(p, 3, 0.5);
    ExpectPath(p, {{0, 50}, {0, 0}, {100, 0}, {100, 100}, {0, 100}}, {0, L, L, L, L | C});
}

TEST(InsertPathNode, AtANodeOnlyTurnsTheFigure)
{
    struct Row {
        Path path;
        int index;
        std::vector<PointF> points;
        std::vector<std::uint8_t> types;
        const char* what;
    };
    // A closed curve with a closing twin: line, curve back onto the start.
    const Path lens = Make({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, {0, L, B, B, B | C});
    // A curve needs its end point stored, so turning the arch to point 3 repeats (100, 0) and five
    // points become six. Turning the lens to point 1 merges the start with its twin, and the line
    // between (0, 0) and (100, 0) becomes the unstored closing edge: four points remain.
    Row rows[] = {
        {Square(), 2, {{100, 100}, {0, 100}, {0, 0}, {100, 0}}, {0, L, L, L | C}, "line into the node"},
        {Square(), 0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {0, L, L, L | C}, "already the start"},
        {Arch(), 3, {{100, 0}, {50, -20}, {0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, L, L, B, B, B | C},
         "curve into the node"},
        {lens, 1, {{100, 0}, {100, 50}, {0, 50}, {0, 0}}, {0, B, B, B | C}, "closing twin"},
        {lens, 4, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, {0, L, B, B, B | C}, "the twin of the start"},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.what);
        InsertPathNode(r.path, r.index, 0.0);
        ExpectPath(r.path, r.points, r.types);
    }
    Path twice = Arch();
    InsertPathNode(twice, 3, 0.0);
    const Path once = twice;
    InsertPathNode(twice, 0, 0.0);
    EXPECT_EQ(twice.PointCount(), once.PointCount()) << "repeated calls add nothing";
}

TEST(InsertPathNode, RefusesWhatItCannotRotate)
{
    Path twoFigures = Square();
    twoFigures.AddRectangle({200, 0, 10, 10});
    const Path openPath = Make({{0, 0}, {100, 0}, {100, 100}}, {0, L, L});
    struct Row {
        Path path;
        int index;
        double t;
        const char* what;
    };
    // Square has points 0 to 3, and point 1 of the arch is a control point, where no segment
    // begins.
    Row rows[] = {
        {Square(), 0, 1.5, "t above 1"},    {Square(), 4, 0.5, "index past the end"},
        {twoFigures, 0, 0.5, "two figures"}, {openPath, 0, 0.5, "open path"},
        {Arch(), 1, 0.5, "control point"},
    };
    for (Row& r : rows) {
        const Path before = r.path;
        InsertPathNode(r.path, r.index, r.t);
        EXPECT_TRUE(std::ranges::equal(r.path.Points(), before.Points())) << r.what;
        EXPECT_TRUE(std::ranges::equal(r.path.Types(), before.Types())) << r.what;
    }
}

TEST(InsertPathNode, SplittingACubicKeepsTheOutline)
{
    const Path before = Arch();
    Path p = before;
    InsertPathNode(p, 0, 0.3);
    // One new start, 3 for the rest of the cubic, 2 line points and 3 for the cubic's first part
    // make 9; ASSERT, because n[8] is read below.
    ASSERT_EQ(p.PointCount(), 9u);
    EXPECT_EQ(std::vector<std::uint8_t>(p.Types().begin(), p.Types().end()),
              (std::vector<std::uint8_t>{0, B, B, B, L, L, B, B, B | C}));
    const auto o = before.Points();
    const auto n = p.Points();
    for (int i = 0; i <= 50; ++i) {
        const double u = i / 50.0;
        double x, y, ox, oy;
        EvalCubicBezier(x, y, n[0], n[1], n[2], n[3], u); // from the new start to the old end
        // Splitting keeps the parameter linear: u = 0.5 matches 0.3 + 0.35 = 0.65 on the old
        // cubic.
        EvalCubicBezier(ox, oy, o[0], o[1], o[2], o[3], 0.3 + 0.7 * u);
        EXPECT_NEAR(x, ox, 1e-4);
        EXPECT_NEAR(y, oy, 1e-4);
        EvalCubicBezier(x, y, n[5], n[6], n[7], n[8], u); // from the old start to the new one
        EvalCubicBezier(ox, oy, o[0], o[1], o[2], o[3], 0.3 * u);
        EXPECT_NEAR(x, ox, 1e-4);
        EXPECT_NEAR(y, oy, 1e-4);
    }
}

TEST(ReversePathFigures, SquareRunsTheOtherWay)
{
    Path p = Square();
    ReversePathFigures(p);
    // The former closing edge is now the first stored line, and the repeated start carries the
    // close flag.
    ExpectPath(p, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, {0, L, L, L, L | C});
}

TEST(ReversePathFigures, EachOfSeveralClosedFiguresStaysWhole)
{
    // Once broken: the first figure's start was appended to the last figure.
    Path p = Make({{0, 0}, {10, 0}, {10, 10}, {20, 0}, {30, 0}, {30, 10}}, {0, L, L | C, 0, L, L | C});
    ReversePathFigures(p);
    // The figures change places as well as direction, but each keeps its own start.
    ExpectPath(p, {{20, 0}, {30, 10}, {30, 0}, {20, 0}, {0, 0}, {10, 10}, {10, 0}, {0, 0}},
               {0, L, L, L | C, 0, L, L, L | C});
}

} // namespace
