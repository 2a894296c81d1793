// The cell sweep written the plain way: every cell scans every untaken object
// and the greedy step scans every remaining object. Slow; the fast ordering
// must agree with it exactly.
#pragma once

#include "rings/path_ring.h"

namespace tressle::test {

struct ReferenceSettings {
    int autoStart = 1;
    int startSide = 0;
    double bandHeight = 0.0; // > 0: cells and rows of this size; otherwise the default bands
    double startX = 0.0;
    double startY = 0.0;
};

// Orders a ring of orderable objects by the cell sweep; returns the new head.
PathObject* ReferenceSweep(PathObject* ring, const ReferenceSettings& settings);

} // namespace tressle::test
