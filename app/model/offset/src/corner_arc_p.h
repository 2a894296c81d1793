// The arc of an outer corner of an offset outline, as cubic Beziers.
#pragma once

#include "path2d/geometry.h"

#include <cstddef>

namespace offset_detail {

// The start point and then three points (control, control, end) per piece.
struct CornerArc {
    qm::PointF points[7];
    std::size_t count = 0; // 0: no arc
};

// The arc about `centre` of radius `radius` from `from` to `to` (both about
// `radius` from the centre), turning counterclockwise (from +x towards +y)
// with `counterclockwise`, else clockwise, by less than half a turn. It
// begins exactly on `from` and ends exactly on `to`: one piece up to 90
// degrees, else two that meet on the bisector, each with the control length
// 4/3 tan(turn / 4) of its turn. Worked out from the directions of the ends
// in doubles, with no angle. No arc when rounding leaves no turn that way.
CornerArc MakeCornerArc(qm::PointF from, qm::PointF to, qm::PointF centre, float radius, bool counterclockwise);

} // namespace offset_detail
