/*
 * Tests node editing on paths: neighbour rules, moving, inserting and deleting nodes, finding a
 * segment and splitting a figure. Fixtures are in millimetres while clicks are in view pixels,
 * with kScale between them, so pixel 20 is 10 mm. Most tests run a table of rows, edit a copy of
 * the row's path and compare its points and types with the expected ones. The last one has no
 * fixed answers: it checks on random paths that deleting many nodes at once equals deleting them
 * singly.
 */
#include "curves/bezier.h"
#include "curves/node_edit.h"
#include "curves/path_segments.h"
#include "curves/path_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using qm::Path;
using qm::PointF;
// C is a flag combined with the type of a figure's last point, as in L | C. A figure's first point
// is written as a plain 0 in the tables.
constexpr std::uint8_t L = qm::kPointLine, B = qm::kPointBezier, C = qm::kPointClose;
constexpr double kScale = 0.5; // mm per pixel

Path Make(const std::vector<PointF>& pts, const std::vector<std::uint8_t>& types)
{
    Path p;
    // A refused array marks the test as failed but doesn't stop it, so later mismatches may just
    // follow from a bad fixture.
    EXPECT_EQ(Path::FromArrays(pts, types, p), qm::PathStatus::Ok);
    return p;
}

// The six fixtures, in millimetres.
Path OpenLine() { return Make({{0, 0}, {10, 0}, {10, 10}}, {0, L, L}); }
// Closed by the flag alone: the edge from (0, 10) back to (0, 0) has no point of its own.
Path ClosedLine() { return Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, L, L, L | C}); }
// The same square, but its last point repeats the first. Indices 0 and 4 are then one node to the
// user, and the rules call them twins.
Path TwinLine() { return Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, L, L, L, L | C}); }
Path ClosedBezier()
{
    // Nodes are at 0, 3 and 6, with 6 the twin of 0; the rest are control points.
    return Make({{0, 0}, {0, -10}, {20, -10}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, {0, B, B, B, B, B, B | C});
}
Path OpenBezier()
{
    // Two curves, 0 to 3 and 3 to 6, meeting at node 3.
    return Make({{0, 0}, {0, -10}, {10, -10}, {10, 0}, {10, 10}, {20, 10}, {20, 0}}, {0, B, B, B, B, B, B});
}
Path TwoFigures()
{
    // A closed triangle at 0 to 2 followed by an open figure at 3 to 5, which shows whether a
    // lookup strays across the border between figures.
    return Make({{0, 0}, {10, 0}, {10, 10}, {20, 0}, {30, 0}, {30, 10}}, {0, L, L | C, 0, L, L});
}

std::vector<PointF> PointsOf(const Path& p) { return {p.Points().begin(), p.Points().end()}; }
std::vector<std::uint8_t> TypesOf(const Path& p) { return {p.Types().begin(), p.Types().end()}; }

TEST(PathNodeRules, IndexRulesPerFigure)
{
    const Path open = OpenLine(), closed = ClosedLine(), twin = TwinLine(), bez = ClosedBezier(), two = TwoFigures();
    struct Row {
        const Path* path;
        int i, next, prev, closingTwin, openingTwin;
        SegmentKind before, after;
    };
    using K = SegmentKind;
    // A -1 means there is no such node, as for index 9, which is past the end. In the twin square
    // node 0 has 3 before it, not 4, because 4 is the same place; likewise 4 is followed by 1.
    const Row rows[] = {
        {&open, 0, 1, -1, -1, -1, K::None, K::Line},   {&open, 2, -1, 1, -1, -1, K::Line, K::None},
        {&open, 9, -1, -1, -1, -1, K::None, K::None},  {&closed, 0, 1, 3, -1, -1, K::Line, K::Line},
        {&closed, 3, 0, 2, -1, -1, K::Line, K::Line},  {&twin, 0, 1, 3, 4, -1, K::Line, K::Line},
        {&twin, 4, 1, 3, -1, 0, K::Line, K::Line},     {&bez, 0, 1, 5, 6, -1, K::Curve, K::Curve},
        {&bez, 6, 1, 5, -1, 0, K::Curve, K::Curve},    {&bez, 3, 4, 2, -1, -1, K::Curve, K::Curve},
        {&two, 2, 0, 1, -1, -1, K::Line, K::Line},     {&two, 0, 1, 2, -1, -1, K::Line, K::Line},
        {&two, 3, 4, -1, -1, -1, K::None, K::Line},    {&two, 5, -1, 4, -1, -1, K::Line, K::None},
    };
    for (const Row& r : rows) {
        const PathNodeRules rules(*r.path);
        EXPECT_EQ(rules.NextNodeIndex(r.i), r.next) << r.i;
        EXPECT_EQ(rules.PrevNodeIndex(r.i), r.prev) << r.i;
        EXPECT_EQ(rules.ClosingTwinOf(r.i), r.closingTwin) << r.i;
        EXPECT_EQ(rules.OpeningTwinOf(r.i), r.openingTwin) << r.i;
        EXPECT_EQ(rules.SegmentKindBefore(r.i), r.before) << r.i;
        EXPECT_EQ(rules.SegmentKindAfter(r.i), r.after) << r.i;
    }
    const PathNodeRules rules(bez);
    EXPECT_EQ(rules.KindOfNode(0), NODE_CURVE);
    EXPECT_EQ(rules.KindOfNode(1), NODE_NONE); // a control point
    EXPECT_EQ(PathNodeRules(open).KindOfNode(0), NODE_LINE);
}

TEST(MoveNode, MovesWhatEachKindTakesAlong)
{
    // A closed arch whose closing edge is straight: node 0 is reached by a line.
    const Path arch = Make({{0, 0}, {0, -10}, {10, -10}, {10, 0}, {5, 5}}, {0, B, B, B, L | C});
    struct Row {
        Path path;
        NodeAt node;
        std::vector<int> moved;
    };
    // A curve node takes its twin and the control points on both sides along, hence 0, 1, 5 and 6
    // in the closed Bezier. A handle moves alone, leaving its node in place.
    const Row rows[] = {
        {TwinLine(), {0, NODE_LINE}, {0, 4}},
        {TwinLine(), {4, NODE_LINE}, {0, 4}},
        {ClosedBezier(), {0, NODE_CURVE}, {0, 1, 5, 6}},
        {ClosedBezier(), {3, HANDLE_IN}, {2}},
        {ClosedBezier(), {3, HANDLE_OUT}, {4}},
        {arch, {0, NODE_CURVE}, {0, 1}}, // the last node stays
        {TwoFigures(), {3, NODE_LINE}, {3}},
        {TwoFigures(), {0, NODE_LINE}, {0}},
    };
    for (const Row& r : rows) {
        Path p = r.path;
        MoveNode(p, 1, 2, r.node);
        const auto before = PointsOf(r.path), after = PointsOf(p);
        std::vector<int> moved;
        // Compares the whole path, so a point that moved without being listed fails the row as
        // well.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!(before[i] == after[i]))
                moved.push_back(static_cast<int>(i));
        EXPECT_EQ(moved, r.moved) << r.node.index << " kind " << r.node.kind;
        EXPECT_EQ(TypesOf(p), TypesOf(r.path));
    }
}

// Distance to the endless line through a and b, as the cross product over the length; a and b must
// differ.
double DistanceToLine(PointF a, PointF b, PointF q)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    return std::fabs(vx * (q.y - a.y) - vy * (q.x - a.x)) / std::hypot(vx, vy);
}

TEST(InsertNode, SplitsACurveWithoutChangingItsOutline)
{
    Path p = OpenBezier();
    const std::vector<PointF> old = PointsOf(p);
    ASSERT_TRUE(InsertNode(p, {3, SEGMENT_CURVE}, 10, -15, kScale)); // B(0.5) = (5, -7.5) mm
    // Two control points give way to five points, the new node and two handles on each side of it,
    // so 7 points become 10.
    ASSERT_EQ(p.PointCount(), 10u);
    EXPECT_EQ(qm::ValidatePathArrays(p.Points(), p.Types()), qm::PathStatus::Ok);
    // The split parameter, found as the insertion found it.
    const std::array<PointF, 4> view{{{0, 0}, {0, -20}, {20, -20}, {20, 0}}};
    // The search takes the first sample near enough, so t0 need not be exactly 0.5. It must be
    // found again in pixels, where the curve is twice its size in millimetres.
    double t0 = 0;
    ASSERT_EQ(FindBezierParam(view, 10, -15, t0), 1);
    const auto pts = p.Points();
    for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0;
        double ox = 0, oy = 0, nx = 0, ny = 0;
        // New points 0 to 3 must trace the old curve from 0 to t0, and points 3 to 6 the rest of
        // it.
        EvalCubicBezier(ox, oy, old[0], old[1], old[2], old[3], t * t0);
        EvalCubicBezier(nx, ny, pts[0], pts[1], pts[2], pts[3], t);
        EXPECT_LT(std::hypot(ox - nx, oy - ny), 1e-4) << t;
        EvalCubicBezier(ox, oy, old[0], old[1], old[2], old[3], t0 + t * (1 - t0));
        EvalCubicBezier(nx, ny, pts[3], pts[4], pts[5], pts[6], t);
        EXPECT_LT(std::hypot(ox - nx, oy - ny), 1e-4) << t;
    }
    EXPECT_EQ(pts[9], old[6]);
    Path far = OpenBezier();
    // This click is several pixels from the curve, so the insertion is refused and must leave the
    // path as it was.
    EXPECT_FALSE(InsertNode(far, {3, SEGMENT_CURVE}, 10, -5, kScale));
    EXPECT_EQ(PointsOf(far), PointsOf(OpenBezier()));
}

TEST(InsertNode, ProjectsTheClickOntoStraightSegments)
{
    struct Row {
        PointF a, b;
        int x, y; // view pixels near the segment
    };
    const Row rows[] = {
        {{0, 0}, {20, 2}, 20, 3},  // shallow
        {{0, 0}, {2, 20}, 3, 20},  // steep
        {{0, 0}, {0, 20}, 1, 20},  // vertical
    };
    for (const Row& r : rows) {
        Path p = Make({r.a, r.b}, {0, L});
        ASSERT_TRUE(InsertNode(p, {1, SEGMENT_LINE}, r.x, r.y, kScale)) << r.x;
        ASSERT_EQ(p.PointCount(), 3u);
        const PointF q = p.Points()[1];
        EXPECT_LT(DistanceToLine(r.a, r.b, q), 1e-4) << r.x;
        // The click is as far from the new point as from the line, which holds just for the foot
        // of the perpendicular.
        EXPECT_NEAR(std::hypot(q.x - r.x * kScale, q.y - r.y * kScale),
                    DistanceToLine(r.a, r.b, {float(r.x * kScale), float(r.y * kScale)}), 1e-4);
        EXPECT_EQ(TypesOf(p), (std::vector<std::uint8_t>{0, L, L}));
    }
    Path closed = ClosedLine();
    // The closing edge goes by the index of the figure's first point, as in FindSegmentAt. The new
    // point lands at the end of the arrays and takes over the closing flag.
    ASSERT_TRUE(InsertNode(closed, {0, SEGMENT_LINE}, 1, 10, kScale)); // the closing edge at (0, 5)
    EXPECT_EQ(PointsOf(closed), (std::vector<PointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}));
    EXPECT_EQ(TypesOf(closed), (std::vector<std::uint8_t>{0, L, L, L, L | C}));
}

TEST(DeleteNodes, RulesRefusalsAndTwins)
{
    struct Row {
        const char* what;
        Path path;
        std::vector<int> nodes;
        int deleted;
        std::vector<PointF> points;
        std::vector<std::uint8_t> types;
    };
    // Where two curves meet, the merged curve keeps the outer handle of each, here (0, -10) and
    // (20, 10). A line meeting a curve leaves a line and the handles go. Deleting a node that has
    // a twin starts the figure at the next node, which gets a twin in turn. With nodes 3 and 6 of
    // the open Bezier, 6 goes and 3 is then refused, since a single curve is left.
    const Row rows[] = {
        {"two points", Make({{0, 0}, {10, 0}}, {0, L}), {1}, 0, {{0, 0}, {10, 0}}, {0, L}},
        {"one curve", Make({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, {0, B, B, B}), {3}, 0,
         {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, {0, B, B, B}},
        {"curves merge", OpenBezier(), {3}, 1, {{0, 0}, {0, -10}, {20, 10}, {20, 0}}, {0, B, B, B}},
        {"last of open line", OpenLine(), {2}, 1, {{0, 0}, {10, 0}}, {0, L}},
        {"first of open line", OpenLine(), {0}, 1, {{10, 0}, {10, 10}}, {0, L}},
        {"line into curve", Make({{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 0}}, {0, L, B, B, B}), {1}, 1,
         {{0, 0}, {20, 0}}, {0, L}},
        {"curve into line", Make({{0, 0}, {0, 5}, {10, 5}, {10, 0}, {20, 0}}, {0, B, B, B, L}), {3}, 1,
         {{0, 0}, {20, 0}}, {0, L}},
        {"last of closed line", ClosedLine(), {3}, 1, {{0, 0}, {10, 0}, {10, 10}}, {0, L, L | C}},
        {"node 0 with twin", TwinLine(), {0}, 1, {{10, 0}, {10, 10}, {0, 10}, {10, 0}}, {0, L, L, L | C}},
        {"bezier node 0 with twin", ClosedBezier(), {6}, 1, {{20, 0}, {20, 10}, {20, -10}, {20, 0}},
         {0, B, B, B | C}},
        {"second figure only", TwoFigures(), {4}, 1, {{0, 0}, {10, 0}, {10, 10}, {20, 0}, {30, 10}},
         {0, L, L | C, 0, L}},
        {"refused one skips", OpenBezier(), {3, 6}, 1, {{0, 0}, {0, -10}, {10, -10}, {10, 0}}, {0, B, B, B}},
        {"control point", OpenBezier(), {1}, 0, PointsOf(OpenBezier()), TypesOf(OpenBezier())},
    };
    for (const Row& r : rows) {
        Path p = r.path;
        EXPECT_EQ(DeleteNodes(p, r.nodes), r.deleted) << r.what;
        EXPECT_EQ(PointsOf(p), r.points) << r.what;
        EXPECT_EQ(TypesOf(p), r.types) << r.what;
        EXPECT_EQ(qm::ValidatePathArrays(p.Points(), p.Types()), qm::PathStatus::Ok) << r.what;
    }
}

TEST(FindSegmentAt, SkipsZeroLengthSegments)
{
    const Path p = Make({{0, 0}, {0, 0}, {10, 0}}, {0, L, L});
    // The first segment has no length and lies right under the click, yet the hit must be the
    // second one.
    const auto hit = FindSegmentAt(p.Points(), p.Types(), 0, 0, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 2);
    const Path dot = Make({{5, 5}, {5, 5}}, {0, L | C});
    // Both the segment and the closing edge have no length here, so nothing can be hit.
    EXPECT_FALSE(FindSegmentAt(dot.Points(), dot.Types(), 5, 5, 3));
}

TEST(SplitPathAt, CutsTheHitFigure)
{
    struct Row {
        const char* what;
        Path path;
        int x, y; // view pixels
        bool cut;
        std::vector<PointF> first, second;
        std::size_t restPoints;
    };
    // In the row with two figures the click is (25, 0) mm, on the second figure, so the triangle's
    // 3 points end up in rest. Two pixels off is beyond the 1.5 that half the pen reaches. At the
    // end of an open line one piece would be a single point, so there is no split.
    const Row rows[] = {
        {"open, segment 2", OpenLine(), 20, 10, true, {{0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}}, 0},
        {"closed, closing edge", ClosedLine(), 0, 10, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}},
         {{0, 5}, {0, 0}}, 0},
        {"closed, at p0", ClosedLine(), 0, 0, true, {}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0},
        {"steep", Make({{0, 0}, {4, 20}}, {0, L}), 5, 20, true, {{0, 0}, {2, 10}}, {{2, 10}, {4, 20}}, 0},
        {"two figures", TwoFigures(), 50, 0, true, {{20, 0}, {25, 0}}, {{25, 0}, {30, 0}, {30, 10}}, 3},
        {"2 px off", ClosedLine(), 10, -2, false, {}, {}, 0},
        {"open, at its end", OpenLine(), 0, 0, false, {}, {}, 0},
    };
    for (const Row& r : rows) {
        const auto split = SplitPathAt(r.path, kScale, r.x, r.y);
        // Stops the test if the outcome is wrong, so the pieces aren't read from an empty
        // optional.
        ASSERT_EQ(split.has_value(), r.cut) << r.what;
        if (!split)
            continue;
        EXPECT_EQ(PointsOf(split->first), r.first) << r.what;
        EXPECT_EQ(PointsOf(split->second), r.second) << r.what;
        EXPECT_EQ(split->rest.PointCount(), r.restPoints) << r.what;
        for (const Path* piece : {&split->first, &split->second}) {
            // An expected empty piece has no last type to look at.
            if (!piece->IsEmpty()) {
                // Even pieces of a closed figure must come out open.
                EXPECT_FALSE(qm::ClosesFigure(piece->Types().back())) << r.what;
            }
        }
    }
}

// Random paths of several figures: lines and curves, open, closed and
// closed with a twin.
Path RandomPath(std::mt19937& rng)
{
    std::uniform_int_distribution<int> coord(-50, 50), segments(1, 6), coin(0, 1), shape(0, 2);
    // Coordinates are whole numbers, which float holds exactly, so later comparisons need no
    // tolerance.
    const auto point = [&] { return PointF{float(coord(rng)), float(coord(rng))}; };
    std::vector<PointF> pts;
    std::vector<std::uint8_t> types;
    const int figures = 1 + coin(rng);
    for (int f = 0; f < figures; ++f) {
        const PointF start = point();
        pts.push_back(start);
        types.push_back(0);
        const int n = segments(rng);
        const int form = shape(rng); // 0 open, 1 closed, 2 closed with twin
        for (int k = 0; k < n; ++k) {
            const bool lastSegment = k + 1 == n;
            // For a twin the last segment has to end on the start itself. With a single line
            // segment this gives a figure of two equal points, a degenerate case worth having.
            const PointF end = lastSegment && form == 2 ? start : point();
            if (coin(rng) == 0) {
                pts.push_back(end);
                types.push_back(L);
            } else {
                pts.insert(pts.end(), {point(), point(), end});
                types.insert(types.end(), {B, B, B});
            }
        }
        // The flag joins the last point's type, whether that is a line or a curve.
        if (form != 0)
            types.back() |= C;
    }
    return Make(pts, types);
}

TEST(DeleteNodes, OneRebuildMatchesDeletingOneNodeAtATime)
{
    // A fixed seed, also printed, so a failing round can be run again.
    constexpr unsigned kSeed = 20261227;
    std::printf("seed %u\n", kSeed);
    std::mt19937 rng(kSeed);
    for (int round = 0; round < 300; ++round) {
        const Path path = RandomPath(rng);
        const PathNodeRules rules(path);
        std::vector<int> nodes;
        // Picks about half of the nodes; control points are left out, as they can't be deleted on
        // their own.
        for (int i = 0; i < rules.Count(); ++i)
            if (rules.IsNode(i) && rng() % 2 == 0)
                nodes.push_back(i);
        Path batch = path;
        const int deleted = DeleteNodes(batch, nodes);
        // The reference: one node at a time, a twin as its figure's first
        // node, highest first.
        std::vector<int> order;
        for (int i : nodes)
            order.push_back(rules.OpeningTwinOf(i) != kNoIndex ? rules.OpeningTwinOf(i) : i);
        // A deletion shifts the points after it, so going from the highest index down keeps the
        // remaining indices valid.
        std::sort(order.begin(), order.end(), std::greater<>());
        // A node and its twin may both have been picked and now share an index. Without this the
        // second deletion would hit whichever node had moved there. It relies on the sort above.
        order.erase(std::unique(order.begin(), order.end()), order.end());
        Path single = path;
        int one = 0;
        // Each call sees the path as the previous one left it, so refusals depend on what is still
        // there, and the batch must reach the same ones.
        for (int i : order)
            one += DeleteNodes(single, std::span<const int>(&i, 1));
        EXPECT_EQ(PointsOf(batch), PointsOf(single)) << "round " << round;
        EXPECT_EQ(TypesOf(batch), TypesOf(single)) << "round " << round;
        EXPECT_EQ(deleted, one) << "round " << round;
        EXPECT_EQ(qm::ValidatePathArrays(batch.Points(), batch.Types()), qm::PathStatus::Ok) << "round " << round;
        // A figure may shrink but must not vanish, whichever nodes were picked.
        EXPECT_EQ(batch.Figures().size(), path.Figures().size()) << "round " << round;
    }
}

} // namespace
