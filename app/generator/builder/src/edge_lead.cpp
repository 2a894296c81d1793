#include "builder/engrave_passes.h"

#include <algorithm>
#include <cmath>

double EdgeLead(const EdgePoints& side, double gradeLength, double step)
{
    if (side.count < 2 || side.x[0] == side.x[1])
        return gradeLength;
    const double x0 = side.x[0], y0 = side.y[0];
    const double x1 = side.x[1], y1 = side.y[1];
    const double h = step;
    // The centre (X, Y) of the circle through (x0, y0), (x1, y1) and
    // (x0, y0 - h): a11 X + a12 Y = b1, a22 Y = b2.
    const double a11 = 2.0 * (x1 - x0);
    const double a12 = 2.0 * (y1 - y0);
    const double a22 = 2.0 * h;
    const double det = a11 * a22;
    if (det == 0.0)
        return gradeLength;
    const double b1 = x1 * x1 + y1 * y1 - x0 * x0 - y0 * y0;
    const double b2 = y0 * y0 - (y0 - h) * (y0 - h);
    const double cx = (b1 * a22 - a12 * b2) / det;
    const double cy = (a11 * b2) / det;
    const double dx = cx - x0;
    const double dy = cy - (y0 - h);
    const double r = std::sqrt(dx * dx + dy * dy) + gradeLength;
    const double c = std::sqrt(r * r - (y0 - cy) * (y0 - cy));
    const double lead = std::min(std::fabs(x0 - (cx + c)), std::fabs(x0 - (cx - c)));
    // A circle that misses the line (negative grade length) or overflowing
    // coordinates give no finite length: the edge keeps the plain lead.
    return std::isfinite(lead) ? lead : gradeLength;
}
