// The selection operations several tools share: the repaint of the
// selection's area, click and band selection with group following.
// Points and sizes are view points.
#pragma once

#include "view/tool_seam.h"

#include <vector>

class CShape;

namespace tools {

// The selection's bounds grown by 15 pixels, or the whole view while array
// copies are drawn; nothing for an empty selection.
void InvalidateSelectionArea(ToolHost& host);
// Toggles the first shown shape under the point: an unselected one joins
// with its innermost group, a selected one leaves alone. False when none.
bool SelectShapeAtPoint(int x, int y);
// Adds the unselected shown shapes meeting the rectangle, with their
// innermost groups; true when any shown shape meets it.
bool SelectShapesInRect(int x, int y, int width, int height);
// The end of a selection gesture from `down` to `up`: a band when it has
// width and height, else a click at `up`.
void SelectByBandOrClick(ViewPoint down, ViewPoint up);

// Whether view point (x, y) lies within `margin` pixels of the shape's
// cached bounds at `scale` millimetres per pixel: the cheap test before a
// hit test or a node search.
bool NearBounds(const CShape& shape, int x, int y, double margin, double scale);
// The drawing's shapes, head first, that NearBounds may accept for this
// point and margin (through the drawing's grid; the others are left out).
std::vector<CShape*> ShapesNear(int x, int y, double margin, double scale);

// The first shown, non-image shape whose outline lies under the point.
CShape* OutlineShapeAt(ViewPoint p);

// The normalised rectangle with corners a and b.
FeedbackFigure BandFigure(ViewPoint a, ViewPoint b);
// A solid black line from a to b.
FeedbackFigure LineFigure(ViewPoint a, ViewPoint b);

} // namespace tools
