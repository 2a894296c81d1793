// Arcs of axis-aligned ellipses as cubic Beziers.
#pragma once

#include "path2d/geometry.h"

#include <vector>

namespace qm::detail {

// Appends the arc's start point and then three points per cubic piece (each
// piece at most 90 degrees of the ellipse's parameter). |sweep| is clamped
// to 360. Angles are ray angles from the centre, in degrees.
void AppendArcPoints(double x, double y, double w, double h, double startDeg, double sweepDeg,
                     std::vector<PointF>& out);

} // namespace qm::detail
