// The figures of a path as flattened point lists, each with its close flag.
#pragma once

#include "path2d/path.h"

#include <vector>

namespace offset_detail {

struct FlatFigure {
    std::vector<qm::PointF> points;
    // Closed as a shape counts as closed: more than two points in the
    // unflattened figure and a close flag on its last.
    bool closed = false;
};

// The figures of the path flattened at `flatness`; none when flattening fails.
std::vector<FlatFigure> FlattenedFigures(const qm::Path& path, float flatness);

// 1 when side 0 of the figure is its outside.
int FigureLeftSideOutside(const FlatFigure& figure);

} // namespace offset_detail
