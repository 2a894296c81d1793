// Conversions between drawing and device units, angles and the point
// mapping of a stretch.
#pragma once

#include "path2d/geometry.h"

// The direction from (x1, y1) to (x2, y2) in degrees, in [0, 360).
double VectorAngle(double x1, double y1, double x2, double y2);

// A device point in drawing units: (x, y) * g_DrawScale.
qm::PointF MakeScaledPoint(float x, float y);
float DrawingToDeviceUnits(float value);
float DeviceToDrawingUnits(float value);

// Stretch handles of a selection rectangle ("top" is the smaller y).
enum StretchHandle : int {
    HANDLE_TOP_LEFT = 1,
    HANDLE_TOP = 2,
    HANDLE_TOP_RIGHT = 3,
    HANDLE_RIGHT = 4,
    HANDLE_BOTTOM_RIGHT = 5,
    HANDLE_BOTTOM = 6,
    HANDLE_BOTTOM_LEFT = 7,
    HANDLE_LEFT = 8,
    HANDLE_MOVE = 9,
};

// Maps point p of rectangle r into the rectangle made by dragging `handle`
// by (dx, dy); corner handles keep r's proportions. Gives the new rectangle
// and handle (the opposite one when the drag turned the rectangle over).
// Returns 0 when the point does not move. An axis of zero size is not
// scaled.
int StretchPointByHandle(const qm::RectF& r, int handle, double dx, double dy, qm::PointF p, qm::PointF* mapped,
                         qm::RectF* newRect, int* newHandle);
