/*
 * Turns the closed outlines of a ring of objects into straight edges and intersects them with
 * horizontal lines. CollectEdges makes the list; CrossingSweep takes it over, sorts it by lower
 * end, and At() moves edges from that table to the active list as y rises. At() drops finished
 * edges for good, so heights must not decrease between calls.
 */
#include "edge_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tressle {

bool IsClosedObject(const PathObject* object) {
    const PathSegment* first = object->segments;
    if (first == nullptr) return false;
    // The segments form a circular list, so the one before the first is the last.
    const PathSegment* last = first->prev;
    return first->startX == last->endX && first->startY == last->endY;
}

std::vector<Edge> CollectEdges(const PathObject* ring) {
    std::vector<Edge> edges;
    if (ring == nullptr) return edges;
    const PathObject* o = ring;
    do {
        if (IsClosedObject(o)) {
            const PathSegment* s = o->segments;
            do {
                const bool finite = std::isfinite(s->startX) && std::isfinite(s->startY) &&
                                    std::isfinite(s->endX) && std::isfinite(s->endY);
                if (finite && s->startY != s->endY) {
                    const bool up = s->startY < s->endY;
                    const double x0 = up ? s->startX : s->endX, y0 = up ? s->startY : s->endY;
                    const double x1 = up ? s->endX : s->startX, y1 = up ? s->endY : s->startY;
                    const double slope = (x1 - x0) / (y1 - y0);
                    // Finite ends can still overflow here, through a huge difference or a tiny
                    // height.
                    if (std::isfinite(slope)) edges.push_back({y0, x0, y1, slope});
                }
                s = s->next;
            } while (s != o->segments);
        }
        o = o->next;
    } while (o != ring);
    return edges;
}

CrossingSweep::CrossingSweep(std::vector<Edge> edges) : edges_(std::move(edges)) {
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yLow < b.yLow; });
}

const std::vector<double>& CrossingSweep::At(double y) {
    while (nextEdge_ < edges_.size() && edges_[nextEdge_].yLow <= y) active_.push_back(nextEdge_++);
    crossings_.clear();
    std::size_t kept = 0;
    for (std::size_t i : active_) {
        const Edge& e = edges_[i];
        // The upper end is exclusive, so two edges stacked at a shared vertex with y = 5 give one
        // crossing there, not two.
        if (!(y < e.yHigh)) continue;
        active_[kept++] = i;
        crossings_.push_back(CrossingAt(e, y));
    }
    active_.resize(kept);
    std::sort(crossings_.begin(), crossings_.end());
    return crossings_;
}

} // namespace tressle
