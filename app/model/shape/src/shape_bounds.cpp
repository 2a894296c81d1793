/*
 * Computes a shape's bounds on demand and converts bounds and outline to device units by dividing
 * by g_DrawScale.
 */
#include "shape/shape.h"

#include "services/draw_scale.h"

#include <algorithm>

namespace {

constexpr float kBoundsFlatness = 0.002f;

int TruncToDevice(float v) { return static_cast<int>(v / g_DrawScale); }

} // namespace

qm::RectF CShape::GetBoundsF() const
{
    if (!boundsKnown_) {
        qm::Path flat = path_;
        flat.Flatten(kBoundsFlatness);
        boundsBox_ = flat.GetBounds();
        boundsKnown_ = true;
    }
    return boundsBox_;
}

RectI CShape::GetBounds() const
{
    const qm::RectF f = GetBoundsF();
    // Position and size are truncated separately: a scaled x of 1.6 and width of 1.6 give 1 and 1,
    // a right edge at 2 where the exact one is 3.2.
    return {TruncToDevice(f.x), TruncToDevice(f.y), TruncToDevice(f.width), TruncToDevice(f.height)};
}

qm::Path CShape::CloneScaledPath() const
{
    qm::Path scaled = path_;
    const auto s = static_cast<float>(1.0 / g_DrawScale);
    scaled.Transform(qm::Matrix2D::Scaling(s, s));
    return scaled;
}
