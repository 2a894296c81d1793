/*
 * Direction angles in degrees, and conversion between drawing and device units through
 * g_DrawScale.
 */
#include "shape/shape_geometry.h"

#include "services/draw_scale.h"

#include <cmath>

// Atan covers only a half turn, so the signs of the differences pick the quadrant: (0,0) to (-1,1)
// gives -45, then 135. Coincident points give 0.
double VectorAngle(double x1, double y1, double x2, double y2)
{
    if (x1 == x2) {
        if (y2 > y1)
            return 90.0;
        return y2 == y1 ? 0.0 : 270.0;
    }
    const double a = std::atan((y2 - y1) / (x2 - x1)) * 57.29577951471995;
    if (a > 0.0)
        return y2 > y1 ? a : a + 180.0;
    if (a < 0.0)
        return x2 < x1 ? a + 180.0 : a + 360.0;
    return x2 > x1 ? 0.0 : 180.0;
}

qm::PointF MakeScaledPoint(float x, float y)
{
    return {static_cast<float>(x * g_DrawScale), static_cast<float>(y * g_DrawScale)};
}

float DrawingToDeviceUnits(float value) { return static_cast<float>(value / g_DrawScale); }

float DeviceToDrawingUnits(float value) { return static_cast<float>(value * g_DrawScale); }
