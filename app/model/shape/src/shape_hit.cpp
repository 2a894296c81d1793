// Click and rubber-band tests in device units. Both work on a copy of the
// path scaled by s = 1 / g_DrawScale, capped so that the numbers stay small
// when zoomed far in; the band is 4 device units wide for a click and 1 for
// the rubber band at every zoom.
#include "shape/shape.h"

#include "services/draw_scale.h"

#include <algorithm>

namespace {

constexpr double kHitScaleCap = 50.0;
constexpr double kRectScaleCap = 100.0;
constexpr double kHitBand = 4.0;  // device units
constexpr double kRectBand = 1.0; // device units
constexpr float kRectFlatness = 0.25f;

double CappedScale(double cap) { return std::min(1.0 / g_DrawScale, cap); }

qm::Path ScaledCopy(const qm::Path& path, double s)
{
    qm::Path copy = path;
    copy.Transform(qm::Matrix2D::Scaling(static_cast<float>(s), static_cast<float>(s)));
    return copy;
}

} // namespace

int CShape::HitTest(int x, int y) const
{
    if (GetPath().IsEmpty())
        return 0;
    const double s = CappedScale(kHitScaleCap);
    const double toCopy = s * g_DrawScale; // device units to the copy's units
    const qm::Path copy = ScaledCopy(GetPath(), s);
    return copy.IsOutlineVisible(static_cast<float>(x * toCopy), static_cast<float>(y * toCopy),
                                 static_cast<float>(kHitBand * toCopy))
               ? 1
               : 0;
}

int CShape::IntersectsRect(int x, int y, int width, int height) const
{
    const RectI b = GetBounds();
    if (x <= b.x && b.x + b.width <= x + width && y <= b.y && b.y + b.height <= y + height)
        return 1;
    if (b.x >= x + width || b.y >= y + height || b.x + b.width <= x || b.y + b.height <= y)
        return 0;
    const double s = CappedScale(kRectScaleCap);
    const double toCopy = s * g_DrawScale;
    const qm::Path copy = ScaledCopy(GetPath(), s);
    const qm::RectF rect{static_cast<float>(x * toCopy), static_cast<float>(y * toCopy),
                         static_cast<float>(width * toCopy), static_cast<float>(height * toCopy)};
    return copy.OutlineMeetsRect(rect, static_cast<float>(kRectBand * toCopy), kRectFlatness) ? 1 : 0;
}
