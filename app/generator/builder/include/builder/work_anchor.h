// Where path ordering starts and where the machine datum lies, from the
// drawing's bounding rectangle (x, y, w, h in mm) and the head anchor
// (LaserHeadPos). A user origin that is set overrides both.
#pragma once

// The start point of path ordering and the side its rows run from (1 from
// the top edge's side, 0 from the bottom's). With the user origin set: the
// user origin and side 1. An anchor outside 0..8 gives (x, y) and side 1.
void GetWorkStartPoint(int* side, double* x, double* y, float rx, float ry, float rw, float rh, int anchor);

// The datum: the anchor point moved 0.002 mm away from the rectangle in x
// and 0.002 mm into it in y (middle coordinates stay exact). With the user
// origin set: the user origin. An anchor outside 0..8 gives (x, y).
void GetDatumPoint(double* x, double* y, float rx, float ry, float rw, float rh, int anchor);

// The datum of the anchor alone, whether or not a user origin is set; false
// (x and y untouched) for an anchor outside 0..8.
bool GetAnchorDatum(double* x, double* y, float rx, float ry, float rw, float rh, int anchor);
