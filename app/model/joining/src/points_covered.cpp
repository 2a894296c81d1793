/*
 * Tests whether each point of a has a point of b strictly closer than the tolerance on both axes;
 * an empty a passes, and one point of b may serve several of a.
 */
#include "joining/data_check.h"

#include <cmath>
#include <cstddef>

namespace {

bool Near(qm::PointF a, qm::PointF b, double d)
{
    return std::fabs(static_cast<double>(a.x) - b.x) < d && std::fabs(static_cast<double>(a.y) - b.y) < d;
}

} // namespace

int ArePointsCovered(std::span<const qm::PointF> a, std::span<const qm::PointF> b, float tolerance)
{
    const double d = tolerance;
    std::size_t start = 0; // behind the previous match, so runs along b are cheap
    for (qm::PointF p : a) {
        std::size_t found = b.size();
        for (std::size_t j = start; j < b.size() && found == b.size(); ++j)
            if (Near(p, b[j], d))
                found = j;
        for (std::size_t j = 0; j < start && found == b.size(); ++j)
            if (Near(p, b[j], d))
                found = j;
        if (found == b.size())
            return 0;
        // May equal b.size(); the second loop then searches the whole of b.
        start = found + 1;
    }
    return 1;
}
