// The offset of one figure on one side.
#pragma once

#include "figures_p.h"

#include <vector>

class CShape;

namespace offset_detail {

// Appends the offset outlines of the figure (flattened at 0.01) to `results`.
void OffsetFigure(const FlatFigure& figure, int side, bool arcs, float distance, std::vector<CShape*>& results);

} // namespace offset_detail
