// Construction, clones, angles and the transforms of a shape.
#include "shape_fixture.h"

#include "shape/shape_geometry.h"

namespace {

TEST(VectorAngle, GivesTheDirectionInDegrees)
{
    // Angles run from 0 up to but not including 360 and grow from +x towards +y, so (0, -5) gives
    // 270 rather than -90. Two equal points give 0.
    const struct {
        double x2, y2, angle;
    } rows[] = {{5, 0, 0}, {-5, 0, 180}, {0, 5, 90}, {0, -5, 270}, {1, 1, 45}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 0}};
    for (const auto& r : rows)
        EXPECT_NEAR(VectorAngle(0, 0, r.x2, r.y2), r.angle, 1e-6) << r.x2 << " " << r.y2;
}

TEST_F(ShapeTest, CloneCopiesPathAndColourOnly)
{
    CShape source(Square(0, 0, 10, false));
    source.StoreLayerColor(0x0000FF);
    // Everything set from here on differs from a new shape's state, so whatever the clone wrongly
    // took over would show.
    ShapeLead lead;
    lead.Valid = 1;
    lead.CloseLength = 3;
    source.SetLead(lead);
    source.GroupIds().push_back(4);
    source.SetArrayPlace(2, 1, 1);
    source.SetSelected(1);
    source.SetShown(0);

    std::unique_ptr<CShape> clone(source.Clone());
    EXPECT_NE(clone->GetId(), source.GetId());
    // Ids are handed out one after another, so this also holds the clone to using up a single id;
    // no other shape may be created in between.
    EXPECT_EQ(clone->GetId(), source.GetId() + 1);
    EXPECT_EQ(clone->GetColor(), 0x0000FFu);
    // The form with four iterators also fails when the numbers of points differ.
    EXPECT_TRUE(std::equal(clone->GetPath().Points().begin(), clone->GetPath().Points().end(),
                           source.GetPath().Points().begin(), source.GetPath().Points().end()));
    EXPECT_EQ(clone->Lead(), ShapeLead{});
    EXPECT_TRUE(clone->GroupIds().empty());
    EXPECT_EQ(clone->GetArrayGroup(), 0);
    EXPECT_EQ(clone->IsSelected(), 0);
    EXPECT_EQ(clone->IsShown(), 1);
    EXPECT_EQ(clone->GetParent(), nullptr);
}

TEST_F(ShapeTest, ClosedNeedsMoreThanTwoPoints)
{
    // The close flag alone is not enough: two points only run there and back.
    EXPECT_EQ(CShape(Polyline({{0, 0}, {1, 0}}, true)).IsClosed(), 0);
    EXPECT_EQ(CShape(Polyline({{0, 0}, {1, 0}, {1, 1}}, true)).IsClosed(), 1);
    CShape open(Polyline({{0, 0}, {1, 0}, {1, 1}}, false));
    EXPECT_EQ(open.IsClosed(), 0);
    open.CloseFigure();
    EXPECT_EQ(open.IsClosed(), 1);
}

TEST_F(ShapeTest, TransformsMoveEveryPointAndKeepTypes)
{
    CShape shape(Polyline({{1, 0}, {2, 0}, {2, 1}}, true));
    // Turning (1, 0) onto (0, 1) about the origin makes 90 degrees, which takes the first point to
    // (0, 1). The steps below build on each other: the mirror at x = 5 gives 2 * 5 - 0 = 10, and
    // the one at y = 0 turns 1 into -1.
    shape.RotateByPoints(0, 0, 1, 0, 0, 1); // 90 degrees
    EXPECT_NEAR(shape.GetPath().Points()[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(shape.GetPath().Points()[0].y, 1.0f, 1e-6);
    shape.MirrorHorz(5);
    EXPECT_NEAR(shape.GetPath().Points()[0].x, 10.0f, 1e-5);
    shape.MirrorVert(0);
    EXPECT_NEAR(shape.GetPath().Points()[0].y, -1.0f, 1e-6);
    // The close flag sits on the last point's type and must survive edits that rewrite the points.
    EXPECT_EQ(shape.GetPath().Types().back(), qm::kPointLine | qm::kPointClose);
    // Asked for before the move, so that bounds left over from the old path would be noticed.
    const qm::RectF before = shape.GetBoundsF();
    shape.Offset(3, 4);
    EXPECT_FLOAT_EQ(shape.GetBoundsF().x, before.x + 3) << "bounds follow the path";
    // Scaling about the box's own corner doubles the width and leaves that corner in place.
    shape.Scale(2, 2, shape.GetBoundsF().x, shape.GetBoundsF().y);
    EXPECT_FLOAT_EQ(shape.GetBoundsF().width, before.width * 2);
}

TEST_F(ShapeTest, BoundsOfAnEllipseAndOfNothing)
{
    qm::Path ellipse;
    ellipse.AddEllipse(0, 0, 10, 10);
    const qm::RectF b = CShape(ellipse).GetBoundsF();
    EXPECT_NEAR(b.x, 0, 0.002);
    EXPECT_NEAR(b.y, 0, 0.002);
    EXPECT_NEAR(b.width, 10, 0.004);
    EXPECT_NEAR(b.height, 10, 0.004);
    EXPECT_EQ(CShape().GetBoundsF(), qm::RectF{});
    g_DrawScale = 0.5;
    // Divided by 0.5, the square gives -6, 4 and a side of 3.5, which is cut to 3.
    EXPECT_EQ(CShape(Square(-3, 2, 1.75f, false)).GetBounds(), (RectI{-6, 4, 3, 3})) << "truncated towards zero";
}

// One drag and what it must give; `moved` is the expected return value, `mapped` the expected
// place of `point`.
struct StretchRow {
    const char* name;
    qm::RectF rect;
    int handle;
    double dx, dy;
    qm::PointF point;
    int moved;
    qm::PointF mapped;
    qm::RectF newRect;
    int newHandle;
};

// GoogleTest calls this to show a parameter, so a failure names the row instead of dumping its
// bytes.
void PrintTo(const StretchRow& row, std::ostream* os) { *os << row.name; }

// Handles count clockwise from 1 at the top left to 8 at the left edge, and 9 moves the whole box.
// The rows cover a plain drag, edges pulled past their opposite, boxes without width or height,
// and numbers on either side of the valid range.
const StretchRow kStretch[] = {
    {"move", {0, 0, 10, 10}, 9, 2, 3, {5, 5}, 1, {7, 8}, {2, 3, 10, 10}, 9},
    {"right edge", {0, 0, 10, 10}, 4, 10, 7, {5, 5}, 1, {10, 5}, {0, 0, 20, 10}, 4},
    {"right edge past the left", {0, 0, 10, 10}, 4, -20, 0, {10, 5}, 1, {-10, 5}, {-10, 0, 10, 10}, 8},
    {"top edge: the bottom stays", {0, 0, 10, 10}, 2, 5, -10, {5, 10}, 1, {5, 10}, {0, -10, 10, 20}, 2},
    {"bottom-right keeps proportions", {0, 0, 10, 5}, 5, 10, 1, {10, 5}, 1, {12, 6}, {0, 0, 12, 6}, 5},
    {"top-left past bottom-right", {0, 0, 10, 10}, 1, 20, 20, {0, 0}, 1, {20, 20}, {10, 10, 10, 10}, 5},
    {"corner of a flat line stays finite", {0, 0, 10, 0}, 5, 10, 4, {10, 0}, 1, {20, 0}, {0, 0, 20, 0}, 5},
    {"corner of an upright line", {0, 0, 0, 10}, 1, 4, 5, {0, 0}, 1, {0, 5}, {0, 5, 0, 5}, 1},
    {"no such handle", {0, 0, 10, 10}, 10, 1, 1, {1, 1}, 0, {1, 1}, {}, 0},
    {"handle 0", {0, 0, 10, 10}, 0, 1, 1, {1, 1}, 0, {1, 1}, {}, 0},
};

class StretchTest : public ::testing::TestWithParam<StretchRow> {};

TEST_P(StretchTest, MapsPointAndRectangle)
{
    const StretchRow& row = GetParam();
    // The outputs start as the unmoved point, an empty box and 0. The rows with an invalid handle
    // expect just these values back, which shows that nothing was written.
    qm::PointF mapped = row.point;
    qm::RectF rect{};
    int handle = 0;
    EXPECT_EQ(StretchPointByHandle(row.rect, row.handle, row.dx, row.dy, row.point, &mapped, &rect, &handle), row.moved);
    // Guards against a division by the zero size of a flat or upright box.
    EXPECT_TRUE(std::isfinite(mapped.x) && std::isfinite(mapped.y));
    EXPECT_NEAR(mapped.x, row.mapped.x, 1e-5);
    EXPECT_NEAR(mapped.y, row.mapped.y, 1e-5);
    EXPECT_EQ(rect, row.newRect);
    EXPECT_EQ(handle, row.newHandle);
}

INSTANTIATE_TEST_SUITE_P(Handles, StretchTest, ::testing::ValuesIn(kStretch));

TEST_F(ShapeTest, StretchOfAFlatShapeStaysFinite)
{
    CShape line(Polyline({{0, 0}, {10, 0}}, false));
    qm::RectF rect;
    int handle = 0;
    // The first call returns before it writes `rect` or `handle`.
    EXPECT_FALSE(line.Stretch(line.GetBoundsF(), 5, 0, 0, &rect, &handle)) << "no drag, no change";
    ASSERT_TRUE(line.Stretch(line.GetBoundsF(), 5, 10, 3, &rect, &handle));
    for (const qm::PointF& p : line.GetPath().Points())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The box has no height, so the drag of 3 in y is dropped and proportions are not kept; x
    // alone stretches from 10 to 20.
    EXPECT_FLOAT_EQ(line.GetPath().Points()[1].x, 20.0f);
}

} // namespace

namespace {

TEST_F(ShapeTest, SmoothingLeavesCurvesAloneAndKeepsFiguresApart)
{
    // Two line points and three for the curve, whose start is already there, make the 5 points
    // counted below. A single curve point is enough for Smooth to refuse the whole shape.
    qm::Path curved = Polyline({{0, 0}, {10, 0}}, false);
    curved.AddBezier({10, 0}, {12, 2}, {12, 4}, {10, 6});
    CShape withCurve(curved);
    EXPECT_EQ(withCurve.Smooth(3), 0);
    EXPECT_EQ(withCurve.GetPath().PointCount(), 5u);

    CShape triangle(Polyline({{0, 0}, {10, 0}, {5, 8}}, true));
    // Levels 1 and 4 take different routes: up to 2 a spline is laid through the points, above
    // that SmoothPolylineByLevel does the work.
    EXPECT_EQ(triangle.Smooth(1), 1);
    EXPECT_EQ(triangle.IsClosed(), 1);

    // An outline with a hole. Each figure is smoothed by itself, so both must come back, and both
    // closed.
    qm::Path frame = Square(0, 0, 10, false);
    frame.AddPath(Square(3, 3, 4, false), false);
    CShape part(frame);
    ASSERT_EQ(part.Smooth(4), 1);
    EXPECT_EQ(part.GetPath().Figures().size(), 2u);
    for (const qm::FigureSpan& f : part.GetPath().Figures())
        EXPECT_TRUE(f.closed);
    CShapeList list;
    list.AddTail(&withCurve);
    // The list's only shape contains a curve, so nothing is changed.
    EXPECT_EQ(list.SmoothAll(2), 0);
    list.RemoveAll();
}

TEST_F(ShapeTest, NearestNodeStartsTheRoute)
{
    CShape square(Square(0, 0, 10, false));
    // The closest corner is (10, 10). A closed outline can begin at any node, so its points are
    // turned round until that corner comes first.
    const qm::PointF node = square.FindNodeNear(9.5f, 10.5f);
    EXPECT_EQ(node, (qm::PointF{10, 10}));
    EXPECT_EQ(square.GetPath().Points()[0], (qm::PointF{10, 10}));
    EXPECT_EQ(square.IsClosed(), 1);

    CShape open(Polyline({{0, 0}, {10, 0}, {10, 10}}, false));
    // An open route can begin only at one of its ends. (10, 11) is nearest to the last point, so
    // the order is reversed and the old start is returned.
    EXPECT_EQ(open.FindNodeNear(10, 11), (qm::PointF{0, 0})) << "reversed: the route now ends at the old start";
    EXPECT_EQ(open.GetPath().Points()[0], (qm::PointF{10, 10}));
    // The same click again finds the near end already first and must not turn the route back.
    EXPECT_EQ(open.FindNodeNear(10, 11), (qm::PointF{0, 0})) << "already the right way round";
}

TEST_F(ShapeTest, CutRouteStartsWhereClicked)
{
    CShape square(Square(0, 0, 100, false));
    // The click is 1 unit off the top edge; the new node is put on the edge itself, at (50, 0),
    // and becomes the start.
    ASSERT_EQ(square.InsertNodeAt(50, 1), 1);
    EXPECT_EQ(square.GetPath().Points()[0], (qm::PointF{50, 0}));
    // The centre is 50 units from every side, too far to hit an edge.
    EXPECT_EQ(square.InsertNodeAt(50, 50), 0);
    // Reversing has to move the close flag to the new last point, or the outline would open.
    square.ReverseDirection();
    EXPECT_EQ(square.IsClosed(), 1);
}

} // namespace
