// Where the laser head stands for an anchor of the drawing: the anchor's
// datum on the work area, which is the drawing's box joined with its array
// copies.
#pragma once

#include "path2d/geometry.h"
#include "settings/project_params.h"

namespace panel {

struct WorkArea {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The box joined with its copies: columns to the right, rows upwards
// (towards smaller y); counts of 0 act as 1.
WorkArea ArrayWorkArea(const qm::RectF& box, const ArrayParamBlock& array);

// The datum of `anchor` for the drawing g_ShapeList with g_ArrayParam; false
// (x and y untouched) for an anchor outside 0..8.
bool GetAnchorPosition(int anchor, double* x, double* y);

} // namespace panel
