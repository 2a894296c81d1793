// Containment order: every contour after all the contours that lie inside it.
#pragma once

#include <vector>

#include "band_sweep.h"

namespace tressle {

struct ContainmentSettings {
    SweepSettings sweep;      // start point, start side, autoStart, fixed band sizes
    bool defaultBands = true; // band sizes of each sibling ring from the ring itself
};

// The objects (ring order, boxes stored, finite coordinates) in emission order.
// Objects are only given another start or direction; their reserved words are
// not touched (the tree lives in a side table).
std::vector<PathObject*> OrderInnerToOuter(const std::vector<PathObject*>& objects,
                                           const ContainmentSettings& settings);

} // namespace tressle
