/*
 * Checks whether a crossing sits on two neighbouring points within the tolerance. If one does, the
 * outlines are thinned and searched again. Nodes index the outlines by segment, so both change
 * together or not at all.
 */
#include "coincident_points_p.h"

#include <cmath>

namespace offset_detail {

namespace {

bool Coincide(qm::PointF a, qm::PointF b, float tolerance)
{
    return std::fabs(static_cast<double>(a.x) - b.x) <= tolerance && std::fabs(static_cast<double>(a.y) - b.y) <= tolerance;
}

// True when a node lies at a pair of coincident points of its outline.
bool NodeAtCoincidentPair(std::span<const std::vector<qm::PointF>> outlines, const CrossingNode& n, float tolerance)
{
    const std::vector<qm::PointF>& o = outlines[n.outline];
    // The node's segment runs from point k to k + 1; a pair at either end.
    for (int k = n.segment - 1; k <= n.segment + 1; ++k) {
        // Skips pairs beyond the ends; the last and first points are not paired.
        if (k < 0 || k + 1 >= static_cast<int>(o.size()))
            continue;
        if (Coincide(o[k], o[k + 1], tolerance) && Coincide(n.point, o[k], tolerance))
            return true;
    }
    return false;
}

bool HasCoincidentPair(const std::vector<qm::PointF>& o, float tolerance)
{
    for (std::size_t k = 1; k < o.size(); ++k)
        if (Coincide(o[k - 1], o[k], tolerance))
            return true;
    return false;
}

} // namespace

void RemoveCoincidentPoints(std::vector<qm::PointF>& points, float tolerance)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < n; ++i) {
        // Comparing with the last kept point lets small steps add up: at tolerance 1, x = 0, 0.6,
        // 1.2 on one y keeps 0 and 1.2.
        if (!Coincide(points[i], points[kept - 1], tolerance))
            points[kept++] = points[i];
        else if (i == n - 1)
            points[kept > 1 ? kept - 1 : kept++] = points[i];
    }
    // A coinciding last point has replaced the last kept one, or joined the first if that stood
    // alone, so at least two remain.
    points.resize(kept);
}

void SettleTouchingCrossings(std::span<std::vector<qm::PointF>> outlines, std::vector<CrossingNode>& nodes, int side,
                             float tolerance, CrossingScratch& scratch)
{
    bool touching = false;
    for (const CrossingNode& n : nodes)
        touching = touching || NodeAtCoincidentPair(outlines, n, tolerance);
    if (!touching)
        return;
    for (std::vector<qm::PointF>& o : outlines)
        if (HasCoincidentPair(o, tolerance))
            RemoveCoincidentPoints(o, tolerance);
    // Removal shifts segment indices, so the old nodes no longer fit.
    nodes = FindCrossingNodes(outlines, side, scratch);
}

} // namespace offset_detail
