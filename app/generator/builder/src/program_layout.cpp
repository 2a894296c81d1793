/*
 * Computes the array pitch, the rectangle covering all array copies, and the program's bounds and
 * datum. Input rectangles have y growing downwards, while the resulting bounds have y negated, so
 * minimum and maximum swap roles on that axis. The header uses the covering rectangle as input for
 * the bounds.
 */
#include "builder/program_layout.h"

#include "builder/work_anchor.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <cmath>

namespace {

// (width + offset) truncated to 1/10000 mm, in double precision.
double TruncatedPitch(float size, double offset)
{
    return std::trunc((static_cast<double>(size) + offset) * 10000.0) * 0.0001;
}

std::int32_t AtLeastOne(std::int32_t count)
{
    return std::max<std::int32_t>(count, 1);
}

} // namespace

ArrayLayout GetArrayLayout(const qm::RectF& rect)
{
    ArrayLayout layout;
    layout.countX = g_ArrayParam.ArrayNumX;
    layout.countY = g_ArrayParam.ArrayNumY;
    layout.pitchX = static_cast<float>(static_cast<double>(rect.width) + g_ArrayParam.ArrayOffsetX);
    layout.pitchY = static_cast<float>(static_cast<double>(rect.height) + g_ArrayParam.ArrayOffsetY);
    return layout;
}

qm::RectF GetOutputRectangle(const qm::RectF& r)
{
    const double pitchX = TruncatedPitch(r.width, g_ArrayParam.ArrayOffsetX);
    const double pitchY = TruncatedPitch(r.height, g_ArrayParam.ArrayOffsetY);
    // The last copy sits count - 1 pitches away. Width 10, offset 2 and 3 copies give pitch 12 and
    // a shift of 24, so the total width is 34. A count of zero or less acts as one copy.
    const double totalX = (AtLeastOne(g_ArrayParam.ArrayNumX) - 1) * pitchX;
    // Copies stack towards smaller y, hence the minus sign.
    const double totalY = -(AtLeastOne(g_ArrayParam.ArrayNumY) - 1) * pitchY;
    const double x = r.x;
    const double y = r.y;
    const double right = static_cast<double>(r.x) + r.width;
    const double bottom = static_cast<double>(r.y) + r.height;
    // Comparing both ends also covers a negative pitch, where an offset below minus the size
    // reverses the direction.
    const double left = std::min(x, x + totalX);
    const double top = std::min(y, y + totalY);
    const double outRight = std::max(right, right + totalX);
    const double outBottom = std::max(bottom, bottom + totalY);
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(outRight - left),
            static_cast<float>(outBottom - top)};
}

ProgramBounds ComputeProgramBounds(const qm::RectF& rect)
{
    double dx = 0.0;
    double dy = 0.0;
    GetDatumPoint(&dx, &dy, rect.x, rect.y, rect.width, rect.height, g_ProjectParams.LaserHeadPos);
    ProgramBounds b;
    b.datumX = dx;
    b.datumY = -dy;
    // With y 5 and height 20, the bounds run from -25 to -5.
    b.absMin = {rect.x, -(rect.y + rect.height)};
    b.absMax = {rect.x + rect.width, -rect.y};
    b.relMin = {static_cast<float>(b.absMin.x - b.datumX), static_cast<float>(b.absMin.y - b.datumY)};
    b.relMax = {static_cast<float>(b.absMax.x - b.datumX), static_cast<float>(b.absMax.y - b.datumY)};
    return b;
}
