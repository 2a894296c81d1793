/*
 * Tests the 2D matrices with y pointing down, where a positive angle turns +x towards +y. Quarter
 * turns are compared exactly, other angles within a tolerance. Then applies its left matrix first,
 * and a path transform must move points as Apply does while their types stay as they were.
 */
#include "path_test_util.h"

namespace qm {
namespace {

TEST(Matrix, RotationsByQuarterTurnsAreExactAndClockwiseOnScreen)
{
    EXPECT_EQ(Matrix2D::Rotation(90).Apply({1, 0}), (PointF{0, 1})); // +x turns to +y (down)
    // Seen from the centre (1, 1) the point is (1, 0), which turns to (0, 1) and so lands on (1,
    // 2).
    EXPECT_EQ(Matrix2D::RotationAt(90, 1, 1).Apply({2, 1}), (PointF{1, 2}));
    EXPECT_EQ(Matrix2D::RotationAt(-270, 1, 1).Apply({2, 1}), (PointF{1, 2}));
    EXPECT_EQ(Matrix2D::Rotation(180).Apply({3, 4}), (PointF{-3, -4}));
    EXPECT_EQ(Matrix2D::ScalingAt(2, 3, 5, 5).Apply({5, 5}), (PointF{5, 5}));
    // Offsets from the centre are scaled: 5 + 2 * 1 = 7 and 5 + 3 * 1 = 8.
    EXPECT_EQ(Matrix2D::ScalingAt(2, 3, 5, 5).Apply({6, 6}), (PointF{7, 8}));
}

TEST(Matrix, CompositionAndInverseRoundTrip)
{
    const Matrix2D maps[] = {
        Matrix2D::RotationAt(33, 4, -2),
        Matrix2D::ScalingAt(2.5f, -0.5f, 1, 1).Then(Matrix2D::Translation(10, 20)),
        Matrix2D::Rotation(-71).Then(Matrix2D::Scaling(3, 3)),
    };
    const PointF probe{7.25f, -3.5f};
    for (const Matrix2D& m : maps) {
        Matrix2D inv;
        ASSERT_TRUE(m.Inverted(inv));
        const PointF back = inv.Apply(m.Apply(probe));
        EXPECT_NEAR(back.x, probe.x, 1e-4);
        EXPECT_NEAR(back.y, probe.y, 1e-4);
    }
    const Matrix2D a = Matrix2D::Rotation(30), b = Matrix2D::Translation(1, 2);
    const PointF viaThen = a.Then(b).Apply(probe), stepwise = b.Apply(a.Apply(probe));
    EXPECT_NEAR(viaThen.x, stepwise.x, 1e-5);
    EXPECT_NEAR(viaThen.y, stepwise.y, 1e-5);
    Matrix2D unused;
    // A zero scale squeezes the plane onto a line, so no inverse exists and the call has to return
    // false.
    EXPECT_FALSE(Matrix2D::Scaling(0, 1).Inverted(unused));
}

TEST(Matrix, PathTransformMovesEveryPointAndKeepsTypes)
{
    Path p;
    p.AddEllipse(0, 0, 10, 10);
    const auto types = test::TypesOf(p);
    const Path before = p;
    const Matrix2D m = Matrix2D::RotationAt(37, 2, 3).Then(Matrix2D::ScalingAt(1.5f, 0.5f, 0, 0));
    Matrix2D inv;
    ASSERT_TRUE(m.Inverted(inv));
    ASSERT_EQ(p.Transform(m), PathStatus::Ok);
    EXPECT_EQ(test::TypesOf(p), types);
    EXPECT_EQ(p.Points()[0], m.Apply(before.Points()[0]));
    p.Transform(inv);
    test::ExpectPoints(p, test::PointsOf(before), 1e-4f);
}

} // namespace
} // namespace qm
