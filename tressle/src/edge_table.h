// Crossings of horizontal lines with the closed outlines of a ring, found with
// an edge table sorted by the lower end and an active edge list.
#pragma once

#include <cstddef>
#include <vector>

#include "rings/path_ring.h"

namespace tressle {

// One non-horizontal segment: its lower end, its upper y and dx/dy.
struct Edge {
    double yLow;
    double xLow;
    double yHigh;
    double slope;
};

// Whether the first segment's start equals the last segment's end exactly.
bool IsClosedObject(const PathObject* object);

// The non-horizontal segments of the closed objects, each taken as a straight
// piece. Segments with an end or a slope that is not finite are left out.
std::vector<Edge> CollectEdges(const PathObject* ring);

// The crossing of an active edge with the line at y.
inline double CrossingAt(const Edge& e, double y) { return e.xLow + e.slope * (y - e.yLow); }

// Gives the sorted crossings of lines at non-decreasing heights. An edge is
// active on the line at y when yLow <= y < yHigh.
class CrossingSweep {
public:
    explicit CrossingSweep(std::vector<Edge> edges);
    const std::vector<double>& At(double y);

private:
    std::vector<Edge> edges_; // by yLow
    std::size_t nextEdge_ = 0;
    std::vector<std::size_t> active_;
    std::vector<double> crossings_;
};

} // namespace tressle
