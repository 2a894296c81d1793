// Small value types of the path layer: a float point, a float rectangle and a
// 3x2 affine matrix. Coordinates are floats, as drawing-object paths hold them;
// matrix arithmetic runs in double and stores floats.
#pragma once

namespace qm {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const PointF&, const PointF&) = default;
};

// Left, top, width and height; y grows downwards on screen.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

// Affine map of row vectors: x' = m11*x + m21*y + dx, y' = m12*x + m22*y + dy.
// Angles are degrees; a positive rotation turns +x towards +y, which is
// clockwise on a screen whose y axis points down. Rotations by multiples of
// 90 degrees are exact.
struct Matrix2D {
    float m11 = 1.0f;
    float m12 = 0.0f;
    float m21 = 0.0f;
    float m22 = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;

    static Matrix2D Translation(float tx, float ty);
    static Matrix2D Scaling(float sx, float sy);
    static Matrix2D ScalingAt(float sx, float sy, float cx, float cy);
    static Matrix2D Rotation(float degrees);
    static Matrix2D RotationAt(float degrees, float cx, float cy);

    // This map first, then `next`.
    Matrix2D Then(const Matrix2D& next) const;
    // False (and `out` untouched) when the matrix is singular or not finite.
    bool Inverted(Matrix2D& out) const;
    bool IsFinite() const;
    PointF Apply(PointF p) const;

    friend bool operator==(const Matrix2D&, const Matrix2D&) = default;
};

} // namespace qm
