// Shared helpers of the two smoothers.
#pragma once

#include "path2d/geometry.h"

#include <cmath>

namespace smoothing {

inline double Distance(qm::PointF a, qm::PointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

inline double Distance2(qm::PointF a, qm::PointF b)
{
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return dx * dx + dy * dy;
}

// Line angle of a segment in degrees, -90..90 (90 with the sign of dy when
// the segment is vertical).
inline double LineAngle(qm::PointF a, qm::PointF b)
{
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0.0)
        return dy < 0.0 ? -90.0 : 90.0;
    return std::atan(dy / dx) * (180.0 / 3.14159265358979323846);
}

// The angle or its supplement, by the law of cosines on the triangle the two
// segments span: the smaller when d2 <= s, the larger otherwise.
inline double ChooseBySides(double angle, double d2, double s)
{
    double other = 180.0 - angle;
    return d2 <= s ? std::fmin(angle, other) : std::fmax(angle, other);
}

// Rows of SmoothPolylineByLevel by level.
struct PolylineRow {
    double tension;
    double handleThreshold;
    double cornerAngle;
    double shortestChord;
};

inline PolylineRow PolylineRowFor(int level)
{
    if (level >= 5)
        return {0.7, 0.45, 135.0, 0.08};
    if (level == 4)
        return {0.7, 0.45, 110.0, 0.0000001};
    return {0.6, 0.3, 115.0, 0.0001};
}

} // namespace smoothing
