// Points of a crossing outline that stand for one point.
#pragma once

#include "offset/crossings.h"

#include <span>
#include <vector>

namespace offset_detail {

// Removes each point that lies within `tolerance` (on both axes) of the
// point kept before it; the first and the last point stay.
void RemoveCoincidentPoints(std::vector<qm::PointF>& points, float tolerance);

// Removing near-duplicates keeps every second point of a run, so two points
// of a run (the two ends of a joined seam, say) can stay 1e-7 apart. The
// segments on either side then touch, and the crossing search, which takes
// segments two apart as strangers, finds a crossing there whose flags are
// rounding noise: it can cut a good outline open. When a node lies at such
// a pair, the outlines that have one lose their coincident points and the
// nodes are found again. Outlines without a node there stay as they are.
void SettleTouchingCrossings(std::span<std::vector<qm::PointF>> outlines, std::vector<CrossingNode>& nodes, int side,
                             float tolerance, CrossingScratch& scratch);

} // namespace offset_detail
