#include "offset/crossings.h"

#include <cmath>

namespace {

// hypot(dx, dy) < limit, with squared lengths deciding the clear cases.
bool Shorter(double dx, double dy, double limit)
{
    const double d2 = dx * dx + dy * dy, limit2 = limit * limit;
    if (d2 < limit2 * (1 - 1e-9))
        return true;
    if (d2 > limit2 * (1 + 1e-9))
        return false;
    return std::hypot(dx, dy) < limit;
}

} // namespace

void RemoveNearDuplicates(std::vector<qm::PointF>& points, double limit)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    // A removal moves the next point into the tested place; that point is
    // not tested in turn.
    std::size_t kept = 1;
    for (std::size_t i = 1; i < n;) {
        const qm::PointF before = points[kept - 1];
        const bool near = Shorter(static_cast<double>(points[i].x) - before.x,
                                  static_cast<double>(points[i].y) - before.y, limit);
        if (near && i != n - 1) {
            if (i + 1 < n)
                points[kept++] = points[i + 1];
            i += 2;
        } else {
            points[kept++] = points[i];
            i += 1;
        }
    }
    points.resize(kept);
}
