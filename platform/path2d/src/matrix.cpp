/*
 * Builds, combines, inverts and applies affine matrices for row vectors: x' = m11 x + m21 y + dx
 * and y' = m12 x + m22 y + dy. Sums and products are formed in double and rounded to float at the
 * end.
 */
#include "path2d/geometry.h"

#include "degrees_p.h"

#include <cmath>

namespace qm {

namespace {

float F(double v) { return static_cast<float>(v); }

} // namespace

Matrix2D Matrix2D::Translation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

Matrix2D Matrix2D::Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

Matrix2D Matrix2D::ScalingAt(float sx, float sy, float cx, float cy)
{
    // The offset keeps (cx, cy) in place: with sx 2 and cx 10 it is -10, and 10 maps to 20 - 10.
    return {sx, 0, 0, sy, F(cx - double(sx) * cx), F(cy - double(sy) * cy)};
}

Matrix2D Matrix2D::Rotation(float degrees)
{
    auto [c, s] = detail::CosSinDegrees(degrees);
    return {F(c), F(s), F(-s), F(c), 0, 0};
}

Matrix2D Matrix2D::RotationAt(float degrees, float cx, float cy)
{
    // x' = cx + (x - cx) cos - (y - cy) sin, y' = cy + (x - cx) sin + (y - cy) cos
    auto [c, s] = detail::CosSinDegrees(degrees);
    return {F(c), F(s), F(-s), F(c), F(cx - c * cx + s * cy), F(cy - s * cx - c * cy)};
}

Matrix2D Matrix2D::Then(const Matrix2D& n) const
{
    // This matrix acts first, then n. Scaling by 2 then moving by 5 takes 1 to 7; the other order
    // gives 12.
    return {F(double(m11) * n.m11 + double(m12) * n.m21), F(double(m11) * n.m12 + double(m12) * n.m22),
            F(double(m21) * n.m11 + double(m22) * n.m21), F(double(m21) * n.m12 + double(m22) * n.m22),
            F(double(dx) * n.m11 + double(dy) * n.m21 + n.dx), F(double(dx) * n.m12 + double(dy) * n.m22 + n.dy)};
}

bool Matrix2D::IsFinite() const
{
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
           std::isfinite(dx) && std::isfinite(dy);
}

bool Matrix2D::Inverted(Matrix2D& out) const
{
    double det = double(m11) * m22 - double(m12) * m21;
    // A tiny determinant can be nonzero and still have an infinite reciprocal.
    if (!IsFinite() || det == 0.0 || !std::isfinite(1.0 / det))
        return false;
    double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    Matrix2D inv{F(i11), F(i12), F(i21), F(i22), F(-(dx * i11 + dy * i21)), F(-(dx * i12 + dy * i22))};
    // Values finite in double can overflow as floats. out is written only on success.
    if (!inv.IsFinite())
        return false;
    out = inv;
    return true;
}

PointF Matrix2D::Apply(PointF p) const
{
    return {F(double(m11) * p.x + double(m21) * p.y + dx), F(double(m12) * p.x + double(m22) * p.y + dy)};
}

} // namespace qm
