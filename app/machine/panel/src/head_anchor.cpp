/*
 * Turns an anchor number into a point. The bounds of g_ShapeList are widened by the array settings
 * into one work area, and GetAnchorDatum picks the point on it. Nothing is kept between calls, so
 * each call sees the current drawing and array.
 */
#include "panel/head_anchor.h"

#include "builder/work_anchor.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <algorithm>

namespace panel {

WorkArea ArrayWorkArea(const qm::RectF& box, const ArrayParamBlock& array)
{
    const double columns = array.ArrayNumX == 0 ? 1 : array.ArrayNumX;
    const double rows = array.ArrayNumY == 0 ? 1 : array.ArrayNumY;
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    // Offsets are gaps between copies: width 100, gap 5 and 3 columns give dx = 105 * 2 = 210.
    const double dx = (w + array.ArrayOffsetX) * (columns - 1);
    const double dy = -((h + array.ArrayOffsetY) * (rows - 1));
    // A gap more negative than the box is wide puts the copies on the other side, hence min and
    // max on both edges.
    const double left = std::min(x, x + dx);
    const double top = std::min(y, y + dy);
    const double right = std::max(x + w, x + w + dx);
    const double bottom = std::max(y + h, y + h + dy);
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
            static_cast<float>(bottom - top)};
}

bool GetAnchorPosition(int anchor, double* x, double* y)
{
    // Without a drawing the area grows from a default box.
    const qm::RectF box = g_ShapeList != nullptr ? g_ShapeList->GetBoundsF() : qm::RectF{};
    const WorkArea area = ArrayWorkArea(box, g_ArrayParam);
    return GetAnchorDatum(x, y, area.left, area.top, area.width, area.height, anchor);
}

} // namespace panel
