// The head anchors on the drawing's box and its array copies.
#include "panel/head_anchor.h"
#include "panel_fixture.h"

namespace {

// Each test starts with one rectangle reaching from (10, 20) to (110, 70).
class HeadAnchorTest : public PanelDocumentTest {
protected:
    void SetUp() override
    {
        PanelDocumentTest::SetUp();
        AddRect(10, 20, 100, 50, 0x0000FF);
    }
    std::pair<double, double> At(int anchor) const
    {
        // Starting at -1 makes a call that leaves the outputs alone show up in the comparisons.
        double x = -1;
        double y = -1;
        EXPECT_TRUE(panel::GetAnchorPosition(anchor, &x, &y)) << anchor;
        return {x, y};
    }
};

TEST_F(HeadAnchorTest, AnchorsLieOnTheBox)
{
    // The centre is 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45. Edge anchors lie 0.002 outside the
    // box, an amount GetAnchorDatum adds, as the work area itself starts at exactly 10.
    const struct {
        int anchor;
        double x, y;
    } table[] = {{HEAD_LEFT_UP, 9.998, 20.002}, {HEAD_CENTER, 60, 45}, {HEAD_RIGHT_DOWN, 110.002, 69.998},
                 {HEAD_LEFT_MIDDLE, 9.998, 45}, {HEAD_UP, 60, 20.002}};
    for (const auto& row : table) {
        const auto [x, y] = At(row.anchor);
        EXPECT_NEAR(x, row.x, 1e-6) << row.anchor;
        EXPECT_NEAR(y, row.y, 1e-6) << row.anchor;
    }
    // 7 is no coordinate of the box, so an unwanted write would be noticed.
    double x = 7;
    double y = 7;
    EXPECT_FALSE(panel::GetAnchorPosition(9, &x, &y));
    EXPECT_FALSE(panel::GetAnchorPosition(-1, &x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
}

TEST_F(HeadAnchorTest, ArrayCopiesWidenTheWorkArea)
{
    g_ArrayParam.ArrayNumX = 3;
    g_ArrayParam.ArrayOffsetX = 5;
    // Two more columns of 100 + 5 move the right edge from 110 to 320.
    EXPECT_NEAR(At(HEAD_RIGHT_UP).first, 320.002, 1e-4);
    g_ArrayParam.ArrayNumX = 0;
    g_ArrayParam.ArrayNumY = 2;
    g_ArrayParam.ArrayOffsetY = 10;
    // The second row lies 50 + 10 higher: the top goes from 20 to -40 while the bottom stays at
    // 70. Zero columns act as one, so the gap of 5 adds no width.
    const panel::WorkArea area = panel::ArrayWorkArea(g_ShapeList->GetBoundsF(), g_ArrayParam);
    EXPECT_FLOAT_EQ(area.left, 10);
    EXPECT_FLOAT_EQ(area.width, 100);
    EXPECT_FLOAT_EQ(area.top, -40);
    EXPECT_FLOAT_EQ(area.top + area.height, 70);
    g_ArrayParam.ArrayNumY = 0;
    EXPECT_NEAR(At(HEAD_LEFT_DOWN).second, 69.998, 1e-4);
}

} // namespace
