// Snapping a view point to the nodes of outlines: the start and line
// points, and the end anchor of each curve segment. A node snaps for
// pointers within two pixels of it on each side.
#pragma once

#include "path2d/geometry.h"

class CShape;

namespace tools {

// Whether view point (x, y) lies in the 5 x 5 pixel box of a node at
// (nodeX, nodeY) (view pixels), boxes centred on both sides of 0.
bool InNodeBox(double nodeX, double nodeY, int x, int y);

// The first node of the shape whose 5 x 5 pixel box holds (x, y), in
// device units; the last point only with includeLast. False for none.
bool FindSnapPoint(const CShape* shape, int x, int y, double scale, qm::PointF* out, bool includeLast);
// The tool's own figure first (its last node left out), then every shape
// shown shape of the drawing from the head.
bool FindSnapPointAll(const CShape* figure, int x, int y, double scale, qm::PointF* out);

} // namespace tools
