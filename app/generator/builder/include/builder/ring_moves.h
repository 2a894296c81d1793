// Moves of whole work-path rings into machine coordinates. Every operation
// walks every layer, object and segment of the ring and changes segment
// start and end points only (angles and object boxes stay). A null ring is
// left alone.
#pragma once

#include "path2d/geometry.h"
#include "rings/path_ring.h"

// Around the datum of the rectangle (GetDatumPoint with LaserHeadPos):
// (x, y) becomes (x - dx, dy - y).
void MoveRingsToDatum(const qm::RectF& rect, PathLayer* ring);
// (x, y) becomes (x - datumX, -(y + datumY)).
void MoveRingsToGivenDatum(double datumX, double datumY, PathLayer* ring);
// Adds g to every y.
void ShiftRingsY(double g, PathLayer* ring);
