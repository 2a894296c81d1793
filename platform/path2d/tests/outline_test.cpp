/*
 * Tests three kinds of hit test on a path: a point against the stroked outline, a rectangle
 * against the outline, and a point against the filled area. The tables place probes just inside
 * and just outside the expected edge, so an error of a tenth in the reach changes a result. Fill
 * results depend on a mode stored in the path, while pen width and flatness are passed with the
 * call. Bad arguments give false and leave a status behind.
 */
#include "path_test_util.h"

#include <limits>

namespace qm {
namespace {

Path Square(bool closed)
{
    Path p;
    const std::vector<PointF> pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    p.AddLines(pts);
    if (closed)
        p.CloseFigure();
    return p;
}

Path Arch()
{
    Path p;
    p.AddBezier({0, 0}, {0, 10}, {10, 10}, {10, 0}); // top at (5, 7.5), horizontal there
    return p;
}

TEST(PathOutline, PenFourHitsAtOnePointNineAndMissesAtTwoPointOne)
{
    const Path closed = Square(true), open = Square(false), arch = Arch();
    struct Row {
        const Path* path;
        PointF q;
        bool hit;
        const char* what;
    };
    // A pen of 4 reaches 2 to either side of the line, so 1.9 hits and 2.1 misses. Open ends are
    // cut off flat: (-1, 0) is only 1 from the start of the open square but lies behind it, and
    // misses.
    const Row rows[] = {
        {&closed, {5, -1.9f}, true, "outside an edge"},
        {&closed, {5, -2.1f}, false, "outside an edge"},
        {&closed, {5, 1.9f}, true, "inside an edge"},
        {&closed, {5, 2.1f}, false, "inside an edge"},
        {&closed, {-1.9f, 5}, true, "closing edge"},
        {&closed, {-2.1f, 5}, false, "closing edge"},
        {&open, {-1.9f, 5}, false, "no closing edge when open"},
        {&open, {-1.0f, 0}, false, "flat start"},
        {&open, {0.5f, -1.9f}, true, "beside the start"},
        {&open, {-1.0f, 10}, false, "flat end"},
        {&arch, {5, 7.5f + 1.9f}, true, "above the curve"},
        {&arch, {5, 7.5f + 2.1f}, false, "above the curve"},
        {&arch, {5, 7.5f - 1.9f}, true, "below the curve"},
        {&arch, {5, 7.5f - 2.1f}, false, "below the curve"},
        {&arch, {0, -1.0f}, false, "flat end of a curve"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.path->IsOutlineVisible(r.q.x, r.q.y, 4, 0.01f), r.hit) << r.what << " " << r.q.x << "," << r.q.y;
}

TEST(PathOutline, RectangleBand)
{
    Path line;
    line.AddLine(0, 0, 10, 0);
    struct Row {
        RectF rect;
        bool meets;
    };
    // A pen of 2 reaches 1 from the line. The fifth rectangle ends at x = -3 + 2.2 = -0.8, within
    // 1 of the line's start, and meets; the sixth ends at -1.1 and does not. Unlike the point
    // test, this one counts reach past an end.
    const Row rows[] = {
        {{3, 0.9f, 2, 2}, true},   // within half the pen
        {{3, 1.1f, 2, 2}, false},  // just beyond it
        {{3, -5, 2, 10}, true},    // crossed
        {{-5, -5, 20, 10}, true},  // all inside
        {{-3, -1, 2.2f, 2}, true}, // past the end, within reach
        {{-3, -1, 1.9f, 2}, false},
        {{4, 2, 2, -1.5f}, true},  // negative height: spans y 0.5..2
    };
    for (const Row& r : rows)
        EXPECT_EQ(line.OutlineMeetsRect(r.rect, 2), r.meets) << r.rect.x << "," << r.rect.y;
}

TEST(PathFill, AlternateAndWindingRules)
{
    Path same, opposite;
    const std::vector<PointF> outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<PointF> inner = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
    const std::vector<PointF> innerBack = {{3, 3}, {3, 7}, {7, 7}, {7, 3}};
    for (auto* p : {&same, &opposite}) {
        p->AddLines(outer);
        p->CloseFigure();
    }
    same.AddLines(inner);                 // left open: filled as if closed
    opposite.AddLines(innerBack);
    struct Row {
        Path* path;
        FillMode mode;
        PointF q;
        bool inside;
    };
    // At (5, 5) both squares surround the point. Run the same way they wind twice, which Winding
    // fills and Alternate, seeing an even count, does not; run in opposite ways they cancel to 0
    // and neither mode fills.
    const Row rows[] = {
        {&same, FillMode::Alternate, {5, 5}, false},
        {&same, FillMode::Winding, {5, 5}, true},
        {&opposite, FillMode::Alternate, {5, 5}, false},
        {&opposite, FillMode::Winding, {5, 5}, false},
        {&same, FillMode::Alternate, {1, 5}, true},
        {&same, FillMode::Winding, {1, 5}, true},
        {&same, FillMode::Winding, {11, 5}, false},
    };
    for (const Row& r : rows) {
        // Rows share the two paths and the mode stays set in them, so it must be set before each
        // query.
        r.path->SetFillMode(r.mode);
        EXPECT_EQ(r.path->IsVisible(r.q.x, r.q.y), r.inside) << r.q.x << "," << r.q.y;
    }
    Path circle;
    circle.AddEllipse(0, 0, 10, 10);
    EXPECT_TRUE(circle.IsVisible(5, 9.9f, 0.001f));
    // Inside the bounding box but about 6.36 from the centre, beyond the radius of 5.
    EXPECT_FALSE(circle.IsVisible(9.5f, 9.5f));
}

TEST(PathOutline, BadArgumentsAreRefusedAndRecorded)
{
    const Path p = Square(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(p.IsOutlineVisible(nan, 0, 4));
    // The false above could also mean a plain miss; the recorded status tells the two apart, even
    // on a const path.
    EXPECT_EQ(p.LastStatus(), PathStatus::InvalidParameter);
    EXPECT_FALSE(Square(true).IsOutlineVisible(0, 0, -1));
    EXPECT_FALSE(Square(true).OutlineMeetsRect({0, 0, nan, 1}, 1));
    EXPECT_FALSE(Path().IsOutlineVisible(0, 0, 4));
}

} // namespace
} // namespace qm
