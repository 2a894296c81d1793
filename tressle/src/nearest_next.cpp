/*
 * Orders one cell greedily by asking a BoxIndex for the object with the nearest start, applying
 * that start, removing the object and going on from its end.
 */
#include "nearest_next.h"

#include "box_index.h"

#include <algorithm>
#include "object_start.h"

namespace tressle {
namespace {

// The box of the points ChooseObjectStart looks at.
Box CandidateBox(const PathObject* o, bool autoStart) {
    const PathPoint s = ObjectStart(o);
    if (!autoStart) return {s.x, s.y, s.x, s.y};
    // A closed object may start at any of its segments, so its whole stored box counts; that box
    // must be up to date.
    if (IsClosedPath(o)) return {o->minX, o->minY, o->maxX, o->maxY};
    const PathPoint e = ObjectEnd(o);
    return {std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y)};
}

} // namespace

void OrderNearestNext(std::vector<PathObject*>& cell, bool autoStart, PathPoint& p) {
    if (cell.empty()) return;
    std::vector<Box> boxes;
    boxes.reserve(cell.size());
    for (const PathObject* o : cell) boxes.push_back(CandidateBox(o, autoStart));
    BoxIndex index(boxes);
    std::vector<PathObject*> ordered;
    ordered.reserve(cell.size());
    std::vector<StartChoice> choices(cell.size()); // of the owners looked at in the current query
    for (std::size_t n = 0; n < cell.size(); ++n) {
        double distance = 0.0;
        const auto exact = [&](std::uint32_t owner) {
            // Kept so that the winner's choice need not be worked out again; p does not change
            // during a query, so it still holds.
            choices[owner] = ChooseObjectStart(cell[owner], autoStart, p);
            return choices[owner].distance;
        };
        const std::uint32_t winner = index.Nearest(p, exact, distance);
        ApplyStartChoice(cell[winner], choices[winner]);
        index.Remove(winner);
        ordered.push_back(cell[winner]);
        // Read after the start is applied, since turning or reversing the object moves its end.
        p = ObjectEnd(cell[winner]);
    }
    // Owners are indices into cell, so its order must stay fixed until the last query.
    cell.swap(ordered);
}

} // namespace tressle
