// The meeting of offset lines with the cross product it was decided on.
#pragma once

#include "offset/offset_geometry.h"

namespace offset_detail {

// IntersectOffsetLines(a, b); `cross` is the cross product of the directions
// of A and B that told parallel lines from the others.
LineMeeting IntersectOffsetLines(const SegmentF& a, const SegmentF& b, double& cross);

} // namespace offset_detail
