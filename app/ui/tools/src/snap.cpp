/*
 * Tests the pointer, in view pixels, against path points held in device units, which are divided
 * by the scale first. FindSnapPointAll tries the given figure without its last point, then the
 * nearby shown shapes with theirs, and the first hit wins. The point handed back is the stored
 * one, so a snapped click lands on it exactly.
 */
#include "tools/snap.h"

#include "shape/shape.h"
#include "shape/shape_list.h"
#include "tools/selection_ops.h"

#include <cmath>

namespace tools {
namespace {

constexpr int kSnapHalf = 2;

} // namespace

bool InNodeBox(double nodeX, double nodeY, int x, int y)
{
    if (std::fabs(nodeX - x) > kSnapHalf + 1 || std::fabs(nodeY - y) > kSnapHalf + 1)
        return false;
    // For nodeX 10.4, left is floor(8.9) = 8, so the box covers the five pixels 8 to 12.
    const auto left = static_cast<int>(std::floor(nodeX - kSnapHalf + 0.5));
    const auto top = static_cast<int>(std::floor(nodeY - kSnapHalf + 0.5));
    return x >= left && x <= left + 2 * kSnapHalf && y >= top && y <= top + 2 * kSnapHalf;
}

bool FindSnapPoint(const CShape* shape, int x, int y, double scale, qm::PointF* out, bool includeLast)
{
    if (shape == nullptr)
        return false;
    const auto points = shape->GetPath().Points();
    const auto types = shape->GetPath().Types();
    // The empty test keeps size() - 1 from wrapping round.
    const std::size_t end = includeLast || points.empty() ? points.size() : points.size() - 1;
    int curveRun = 0;
    for (std::size_t i = 0; i < end; ++i) {
        bool candidate = true;
        if (qm::PointKind(types[i]) == qm::kPointBezier) {
            // Bezier points come in threes: the third is the curve's end, the two before it are
            // handles and do not snap.
            curveRun = (curveRun + 1) % 3;
            candidate = curveRun == 0;
        } else {
            curveRun = 0;
        }
        if (candidate && InNodeBox(points[i].x / scale, points[i].y / scale, x, y)) {
            *out = points[i];
            return true;
        }
    }
    return false;
}

bool FindSnapPointAll(const CShape* figure, int x, int y, double scale, qm::PointF* out)
{
    if (FindSnapPoint(figure, x, y, scale, out, false))
        return true;
    for (const CShape* shape : ShapesNear(x, y, kSnapHalf + 1, scale))
        if (shape != figure && shape->IsShown() != 0 && NearBounds(*shape, x, y, kSnapHalf + 1, scale) &&
            FindSnapPoint(shape, x, y, scale, out, true))
            return true;
    return false;
}

} // namespace tools
