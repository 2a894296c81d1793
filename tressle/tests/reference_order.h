// The cell sweep written the plain way: every cell scans every untaken object
// and the greedy step scans every remaining object. Slow; the fast ordering
// must agree with it exactly.
//
// Shared with the fast code: the ring primitives of the rings library
// (RecalcPathObjectBoxes, GetPathObjectsBounds, ReversePathObject), which are
// tested with that library. Band bounds, default bands, cell membership and
// start choices are its own.
#pragma once

#include <vector>

#include "rings/path_ring.h"

namespace tressle::test {

struct ReferenceSettings {
    int autoStart = 1;
    int startSide = 0;
    bool defaultBands = true; // otherwise cells of cellWidth by bandHeight
    double cellWidth = 100.0; // both used as they are: the caller keeps them within
    double bandHeight = 100.0; // the sizes the fast sweep works with (0.1 to 1e10)
    double startX = 0.0;
    double startY = 0.0;
};

// Orders a ring of orderable objects by the cell sweep; returns the new head.
PathObject* ReferenceSweep(PathObject* ring, const ReferenceSettings& settings);

// Links the objects into one ring in the given order; returns its head.
PathObject* ReferenceLink(const std::vector<PathObject*>& objects);

} // namespace tressle::test
