#include "offset/crossings.h"

#include <cmath>

namespace {

// hypot(dx, dy) < limit, with squared lengths deciding the clear cases.
class Shorter {
public:
    explicit Shorter(double limit)
        : limit_(limit), below_(limit * limit * (1 - 1e-9)), above_(limit * limit * (1 + 1e-9))
    {
    }

    bool operator()(double dx, double dy) const
    {
        const double d2 = dx * dx + dy * dy;
        if (d2 < below_)
            return true;
        if (d2 > above_)
            return false;
        return std::hypot(dx, dy) < limit_;
    }

private:
    double limit_, below_, above_;
};

// The first point from 1 on that is near the point before it, short of
// the last point; n - 1 when there is none.
std::size_t FirstNear(const std::vector<qm::PointF>& points, const Shorter& near)
{
    const std::size_t last = points.size() - 1;
    double x = points[0].x, y = points[0].y;
    for (std::size_t i = 1; i < last; ++i) {
        const double nx = points[i].x, ny = points[i].y;
        if (near(nx - x, ny - y))
            return i;
        x = nx;
        y = ny;
    }
    return last;
}

} // namespace

void RemoveNearDuplicates(std::vector<qm::PointF>& points, double limit)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    const Shorter near(limit);
    // A removal moves the next point into the tested place; that point is
    // not tested in turn. The points before the first removal stay where
    // they are.
    std::size_t i = FirstNear(points, near);
    std::size_t kept = i;
    while (i < n) {
        const qm::PointF before = points[kept - 1];
        const double dx = static_cast<double>(points[i].x) - before.x, dy = static_cast<double>(points[i].y) - before.y;
        if (i != n - 1 && near(dx, dy)) {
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
