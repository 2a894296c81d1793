// The offset of one figure on one side.
#pragma once

#include "corner_walk_p.h"
#include "figures_p.h"
#include "offset/crossings.h"
#include "path2d/path.h"

#include <vector>

class CShape;

namespace offset_detail {

// The room the offset of a figure works in, kept by one caller from figure
// to figure.
struct FigureScratch {
    CrossingScratch crossings;
    std::vector<qm::PointF> points;   // the figure's points without near-duplicates
    std::vector<OffsetEdge> edges;    // their offset segments, as the corner walk leaves them
    std::vector<qm::PointF> vertices; // the polyline the distance test measures from
    std::vector<qm::Path> walked;     // the corner walk's pieces, moved out after each walk
};

// Appends the offset outlines of the figure (flattened at 0.01) to `results`.
void OffsetFigure(const FlatFigure& figure, int side, bool arcs, float distance, FigureScratch& scratch,
                  std::vector<CShape*>& results);

} // namespace offset_detail
