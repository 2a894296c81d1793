// Construction, clones, angles and the transforms of a shape.
#include "shape_fixture.h"

#include "shape/shape_geometry.h"

namespace {

TEST(VectorAngle, GivesTheDirectionInDegrees)
{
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
    EXPECT_EQ(clone->GetId(), source.GetId() + 1);
    EXPECT_EQ(clone->GetColor(), 0x0000FFu);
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
    shape.RotateByPoints(0, 0, 1, 0, 0, 1); // 90 degrees
    EXPECT_NEAR(shape.GetPath().Points()[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(shape.GetPath().Points()[0].y, 1.0f, 1e-6);
    shape.MirrorHorz(5);
    EXPECT_NEAR(shape.GetPath().Points()[0].x, 10.0f, 1e-5);
    shape.MirrorVert(0);
    EXPECT_NEAR(shape.GetPath().Points()[0].y, -1.0f, 1e-6);
    EXPECT_EQ(shape.GetPath().Types().back(), qm::kPointLine | qm::kPointClose);
    const qm::RectF before = shape.GetBoundsF();
    shape.Offset(3, 4);
    EXPECT_FLOAT_EQ(shape.GetBoundsF().x, before.x + 3) << "bounds follow the path";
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
    EXPECT_EQ(CShape(Square(-3, 2, 1.75f, false)).GetBounds(), (RectI{-6, 4, 3, 3})) << "truncated towards zero";
}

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

void PrintTo(const StretchRow& row, std::ostream* os) { *os << row.name; }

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
    qm::PointF mapped = row.point;
    qm::RectF rect{};
    int handle = 0;
    EXPECT_EQ(StretchPointByHandle(row.rect, row.handle, row.dx, row.dy, row.point, &mapped, &rect, &handle), row.moved);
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
    EXPECT_FALSE(line.Stretch(line.GetBoundsF(), 5, 0, 0, &rect, &handle)) << "no drag, no change";
    ASSERT_TRUE(line.Stretch(line.GetBoundsF(), 5, 10, 3, &rect, &handle));
    for (const qm::PointF& p : line.GetPath().Points())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_FLOAT_EQ(line.GetPath().Points()[1].x, 20.0f);
}

} // namespace
