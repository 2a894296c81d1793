// Click and rubber-band tests keep their bands in device units at every zoom.
#include "shape_fixture.h"

namespace {

// Checks clicks and rubber bands against a square outline at three draw scales. The scale has to
// be set before DeviceSquare runs, because the square's size is computed from it, while the probes
// stay the same device coordinates throughout.
class HitTest : public ShapeTest, public ::testing::WithParamInterface<double> {};

// A square of 100 device units with its top-left corner at device (0, 0).
CShape DeviceSquare()
{
    // At scale 0.001 the side is 0.1 and at 10 it is 1000, so both cover 100 device units.
    return CShape(Square(0, 0, static_cast<float>(100 * g_DrawScale), false));
}

TEST_P(HitTest, ClickBandIsFourDeviceUnitsWide)
{
    g_DrawScale = GetParam();
    const CShape shape = DeviceSquare();
    EXPECT_EQ(shape.HitTest(50, 1), 1);
    EXPECT_EQ(shape.HitTest(50, -1), 1);
    EXPECT_EQ(shape.HitTest(101, 50), 1);
    // One unit off the edge hits and three units miss, on either side.
    EXPECT_EQ(shape.HitTest(50, 3), 0);
    EXPECT_EQ(shape.HitTest(50, -3), 0);
    EXPECT_EQ(shape.HitTest(50, 50), 0) << "inside, far from the outline";
}

TEST_P(HitTest, RubberBandTakesWhatItEnclosesOrTouches)
{
    g_DrawScale = GetParam();
    const CShape shape = DeviceSquare();
    EXPECT_EQ(shape.IntersectsRect(-5, -5, 110, 110), 1) << "encloses";
    EXPECT_EQ(shape.IntersectsRect(90, 40, 20, 20), 1) << "crosses the right edge";
    EXPECT_EQ(shape.IntersectsRect(120, 0, 10, 10), 0) << "beside it";
    EXPECT_EQ(shape.IntersectsRect(30, 30, 40, 40), 0) << "inside, touching no edge";
}

INSTANTIATE_TEST_SUITE_P(Zoom, HitTest, ::testing::Values(0.001, 1.0, 10.0));

TEST_F(ShapeTest, EmptyShapeIsNeverHit)
{
    CShape empty;
    EXPECT_EQ(empty.HitTest(0, 0), 0);
}

} // namespace
