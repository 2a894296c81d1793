// CPathOptimizer: the order in which the machine visits the objects of a cut
// or hole layer, where each closed object starts and which way each open one runs.
#pragma once

#include <vector>

#include "rings/path_ring.h"

namespace tressle {

class CPathOptimizer {
public:
    virtual ~CPathOptimizer() = default;

    // Orders the ring in place and returns its new head. Objects without
    // segments or with coordinates that are not finite (or beyond
    // kCoordinateLimit) take no part and follow the ordered ones, in ring order.
    PathObject* Optimize(PathObject* ring);

    int optimize = 1;
    int innerToOuter = 1;
    int autoStart = 1;
    int gapOptimize = 0;
    int startSide = 0;
    double bandHeight = 100.0;
    double cellWidth = 100.0;
    int defaultBands = 1;
    double startX = 0.0;
    double startY = 0.0;

private:
    std::vector<PathObject*> Order(const std::vector<PathObject*>& objects) const;
};

// Coordinates beyond this magnitude (mm) are treated as unusable.
inline constexpr double kCoordinateLimit = 1e9;

// An object the passes can work on: at least one segment, every point finite
// and within kCoordinateLimit.
bool IsOrderable(const PathObject* object);

std::vector<PathObject*> RingObjects(PathObject* ring);
// Links the objects into one ring in the given order and returns its head.
PathObject* LinkRing(const std::vector<PathObject*>& objects) noexcept;

} // namespace tressle
