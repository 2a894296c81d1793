// Hole points placed along paths at a fixed spacing.
#pragma once

#include "rings/path_ring.h"

namespace tressle {

// One point object per hole along every object of the ring, in ring order;
// null for a null ring or a spacing not above 0.
PathObject* MakeHiPoints(const PathObject* ring, double spacing);

// Points every `spacing` mm along the straight segments of one segment ring,
// from the first segment's start, the remainder carried from segment to
// segment. Each point is a polyline object whose one segment starts and ends
// at the point, its box the point. Null when spacing is not above 0.
PathObject* MakeObjectHiPoints(const PathSegment* segments, double spacing);

} // namespace tressle
