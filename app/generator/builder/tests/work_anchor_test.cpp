/*
 * Checks the two functions that turn an anchor number and a rectangle, given as x, y, width and
 * height, into a start point with a side and into a datum point. One test runs a table of anchors
 * against a single rectangle. The other sets the global user origin and expects both functions to
 * return that point instead.
 */
#include "builder/work_anchor.h"
#include "builder_fixture.h"

#include <gtest/gtest.h>

namespace {

using builder_test::BuilderTest;

class WorkAnchorTest : public BuilderTest {};

TEST_F(WorkAnchorTest, AnchorsGiveStartPointSideAndDatum)
{
    struct Case {
        int anchor;
        double startX, startY;
        int side;
        double datumX, datumY;
    };
    // Rectangle (10, 20, 100, 50).
    const Case cases[] = {
        {HEAD_LEFT_UP, 10, 20, 1, 9.998, 20.002},      {HEAD_UP, 60, 20, 1, 60, 20.002},
        {HEAD_RIGHT_UP, 110, 20, 1, 110.002, 20.002},  {HEAD_RIGHT_MIDDLE, 110, 45, 1, 110.002, 45},
        {HEAD_RIGHT_DOWN, 110, 70, 0, 110.002, 69.998}, {HEAD_DOWN, 60, 70, 0, 60, 69.998},
        {HEAD_LEFT_DOWN, 10, 70, 0, 9.998, 69.998},    {HEAD_LEFT_MIDDLE, 10, 45, 0, 9.998, 45},
        {HEAD_CENTER, 60, 45, 1, 60, 45},              {9, 10, 20, 1, 10, 20},
    };
    for (const Case& c : cases) {
        int side = -1;
        double x = 0, y = 0;
        GetWorkStartPoint(&side, &x, &y, 10, 20, 100, 50, c.anchor);
        // The right edge is 10 + 100 = 110, the bottom 20 + 50 = 70 and the centre (60, 45). These
        // values are exact in binary, so plain equality works.
        EXPECT_EQ(side, c.side) << c.anchor;
        EXPECT_EQ(x, c.startX) << c.anchor;
        EXPECT_EQ(y, c.startY) << c.anchor;
        GetDatumPoint(&x, &y, 10, 20, 100, 50, c.anchor);
        // Corner and edge datums lie 0.002 outside the left or right edge and 0.002 inside the top
        // or bottom one. Such decimals are not exact in binary, hence the tolerance.
        EXPECT_NEAR(x, c.datumX, 1e-12) << c.anchor;
        EXPECT_NEAR(y, c.datumY, 1e-12) << c.anchor;
    }
}

TEST_F(WorkAnchorTest, UserOriginOverridesEveryAnchor)
{
    g_UserOrigin.UserOriginSet = 1;
    g_UserOrigin.UserOriginX = 5;
    g_UserOrigin.UserOriginY = 5;
    for (int anchor = 0; anchor <= 8; ++anchor) {
        int side = -1;
        double x = 0, y = 0;
        GetWorkStartPoint(&side, &x, &y, 10, 20, 100, 50, anchor);
        EXPECT_EQ(side, 1);
        EXPECT_EQ(x, 5.0);
        EXPECT_EQ(y, 5.0);
        GetDatumPoint(&x, &y, 10, 20, 100, 50, anchor);
        EXPECT_EQ(x, 5.0);
        EXPECT_EQ(y, 5.0);
    }
}

} // namespace
