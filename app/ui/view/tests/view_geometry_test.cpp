/*
 * Checks the arithmetic between client pixels and table millimetres without opening a window.
 * Resize fits the table into the client area and sets the origin; the zoom calls then change scale
 * and origin together, and the conversions read both. Expected values are worked out by hand for a
 * 900 x 600 table.
 */
#include "view/view_geometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

ViewGeometry Fitted(int w, int h, int tableW = 900, int tableH = 600)
{
    ViewGeometry g;
    g.Resize(w, h, tableW, tableH);
    return g;
}

// 30 pixels stay free on both sides of the tighter axis: 1000 - 60 = 940 wide, so 626.67 high. The
// origin lies half the table below the middle, with that half cut to whole pixels: 400 + 313 =
// 713.
TEST(ViewGeometry, FitKeepsThirtyPixelsOnTheLimitingAxis)
{
    const ViewGeometry wide = Fitted(1000, 800);
    EXPECT_DOUBLE_EQ(wide.tablePixelsX, 940.0);
    EXPECT_NEAR(wide.tablePixelsY, 626.6667, 1e-3);
    EXPECT_DOUBLE_EQ(wide.originX, 30.0);
    EXPECT_DOUBLE_EQ(wide.originY, 713.0);
    EXPECT_DOUBLE_EQ(wide.zoom, 1.0);

    const ViewGeometry tall = Fitted(800, 1000);
    EXPECT_DOUBLE_EQ(tall.tablePixelsX, 740.0);
    EXPECT_DOUBLE_EQ(tall.originX, 30.0);
    EXPECT_DOUBLE_EQ(tall.originY, 500.0 + 246.0);

    const ViewGeometry heightBound = Fitted(1600, 500);
    EXPECT_DOUBLE_EQ(heightBound.tablePixelsY, 440.0);
    EXPECT_DOUBLE_EQ(heightBound.tablePixelsX, 660.0);
    EXPECT_DOUBLE_EQ(heightBound.originY, 470.0);
    EXPECT_DOUBLE_EQ(heightBound.originX, 800.0 - 330.0);
}

// A side below 100 pixels leaves the table unfitted, and the scale falls back to 1 so that nothing
// divides by zero. At 100 the height is 100 - 60 = 40.
TEST(ViewGeometry, ASmallClientIsNotFitted)
{
    ViewGeometry g = Fitted(1000, 99);
    EXPECT_FALSE(g.Usable());
    EXPECT_DOUBLE_EQ(g.tablePixelsY, 0.0);
    EXPECT_DOUBLE_EQ(g.MmPerPixel(), 1.0);
    g.Resize(1000, 100, 900, 600);
    EXPECT_TRUE(g.Usable());
    EXPECT_DOUBLE_EQ(g.tablePixelsY, 40.0);
}

TEST(ViewGeometry, ZoomLimits)
{
    struct Case {
        const char* what;
        double from;
        int op; // 0 zoom out step, 1 wheel in, 2 wheel out, 3 zoom and centre x2
        double to;
        bool ok;
    };
    // Steps halve the zoom down to 0.2, while the wheel works by 1.3 between 0.1 and 4000: 3500 *
    // 1.3 = 4550 is capped. A step that hits a limit returns false. ZoomAndCentre gives no result,
    // so ok stays true although 4096 is capped.
    const Case cases[] = {
        {"zoom out to its limit", 0.25, 0, 0.2, false},
        {"zoom out at its limit", 0.2, 0, 0.2, false},
        {"zoom out", 1.0, 0, 0.5, true},
        {"wheel in to its limit", 3500.0, 1, 4000.0, false},
        {"wheel out to its limit", 0.11, 2, 0.1, false},
        {"wheel in", 1.0, 1, 1.3, true},
        {"zoom-in tool capped", 2048.0, 3, 4000.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewGeometry g = Fitted(1000, 800);
        g.zoom = c.from;
        bool ok = true;
        switch (c.op) {
        case 0: ok = g.ZoomOutStep(500, 400); break;
        case 1: ok = g.WheelZoom(true, 500, 400); break;
        case 2: ok = g.WheelZoom(false, 500, 400); break;
        default: g.ZoomAndCentre(2.0, 500, 400); break;
        }
        EXPECT_NEAR(g.zoom, c.to, 1e-9);
        EXPECT_EQ(ok, c.ok);
    }
}

// The millimetre position under the pixel is taken before zooming and must survive a wheel step
// and a halving. The lowest zoom reached is 1 / 1.3 / 2 = 0.385, so no limit interferes.
TEST(ViewGeometry, ZoomAboutAPointKeepsTheTablePointUnderIt)
{
    const unsigned seed = 20261227;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> px(0, 999), py(0, 799);
    for (int i = 0; i < 200; ++i) {
        ViewGeometry g = Fitted(1000, 800);
        const int x = px(random), y = py(random);
        const double mmX = (x - g.originX) * g.MmPerPixel(), mmY = (y - g.originY) * g.MmPerPixel();
        g.WheelZoom(i % 2 == 0, x, y);
        g.ZoomOutStep(x, y);
        EXPECT_NEAR((x - g.originX) * g.MmPerPixel(), mmX, 1e-9);
        EXPECT_NEAR((y - g.originY) * g.MmPerPixel(), mmY, 1e-9);
    }
}

// The box's middle (70, -45) must land on the client's middle (500, 250). A box too large for the
// least zoom still succeeds, centred but not wholly visible.
TEST(ViewGeometry, ZoomToBox)
{
    ViewGeometry g = Fitted(1000, 500);
    ASSERT_TRUE(g.ZoomToBox({20.0f, -50.0f, 100.0f, 10.0f}));
    EXPECT_NEAR(g.MmPerPixel(), 0.116, 1e-12);
    EXPECT_NEAR(g.originX, 500.0 - 70.0 / 0.116, 1e-9);
    EXPECT_NEAR(g.originY, 250.0 + 45.0 / 0.116, 1e-9);

    ViewGeometry huge = Fitted(1000, 500);
    ASSERT_TRUE(huge.ZoomToBox({0.0f, 0.0f, 100000.0f, 10.0f}));
    EXPECT_DOUBLE_EQ(huge.zoom, ViewGeometry::kMinStepZoom);
    EXPECT_NEAR(huge.originX, 500.0 - 50000.0 / (600.0 / (440.0 * 0.2)), 1e-6);

    ViewGeometry small = Fitted(1000, 99);
    EXPECT_FALSE(small.ZoomToBox({0.0f, 0.0f, 10.0f, 10.0f}));
}

// 703.5 - 713 = -9.5 becomes -9, where rounding down would give -10.
TEST(ViewGeometry, ConversionsTruncateTowardZero)
{
    ViewGeometry g = Fitted(1000, 800); // origin (30, 713)
    EXPECT_EQ(g.ClientToView(40.9, 703.5), (tools::ViewPoint{10, -9}));
    EXPECT_EQ(g.ClientToView(29.5, 713.5), (tools::ViewPoint{0, 0}));
    EXPECT_EQ(g.ViewToClient({10, -10}), (tools::ClientPoint{40, 703}));
    EXPECT_EQ(g.ViewRectToClient(0, -10, 5, 0), (tools::ClientRect{30, 703, 35, 713}));
}

TEST(ViewGeometry, GridStepsAndLabels)
{
    struct Case {
        double s;
        int step;
        int every;
    };
    // In each case s * step * every is at least 40, for example 0.19 * 100 * 3 = 57; two steps
    // would give only 38.
    for (const Case c : {Case{1.0, 50, 1}, Case{0.1, 100, 4}, Case{0.19, 100, 3}, Case{0.5, 50, 2}, Case{20.0, 50, 1}}) {
        SCOPED_TRACE(c.s);
        const TableGrid grid = ComputeTableGrid(c.s);
        EXPECT_EQ(grid.stepMm, c.step);
        EXPECT_EQ(grid.labelEvery, c.every);
    }
}

} // namespace
