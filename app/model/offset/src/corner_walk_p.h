// Steps from source points to offset pieces: the offset segments and the
// walk over their corners.
#pragma once

#include "offset/offset_geometry.h"
#include "path2d/path.h"

#include <vector>

namespace offset_detail {

struct OffsetEdge {
    SegmentF segment;
    qm::PointF vertex;       // end point of the source segment
    qm::PointF sourceStart;  // start point of the source segment
};

// The offset segments of the points on `side`: segments under 0.005 are
// left out, and so is a closing segment of 0.02 or less.
std::vector<OffsetEdge> OffsetEdges(const std::vector<qm::PointF>& points, bool closed, int side, float distance);
// The same into `edges`, whose room is used again.
void OffsetEdges(const std::vector<qm::PointF>& points, bool closed, int side, float distance,
                 std::vector<OffsetEdge>& edges);

// Walks the corners of the offset segments into pieces: fold-backs cut the
// walk, outer corners get an arc about their vertex (with `arcs`) or the
// meeting point of the offset lines, inner corners the meeting point.
// A closed walk ends where it began.
std::vector<qm::Path> WalkCorners(std::vector<OffsetEdge>& edges, bool closed, int side, bool arcs, float distance,
                                  qm::PointF closingVertex);
// The same, the pieces appended to `pieces`.
void WalkCorners(std::vector<OffsetEdge>& edges, bool closed, int side, bool arcs, float distance,
                 qm::PointF closingVertex, std::vector<qm::Path>& pieces);

} // namespace offset_detail
