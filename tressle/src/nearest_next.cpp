#include "nearest_next.h"

#include <algorithm>

#include "box_index.h"

namespace tressle {
namespace {

// The box of the points a start choice looks at.
Box CandidateBox(const ObjectTable& table, ObjectTable::Id id, bool autoStart) {
    const PathPoint s = table.start(id);
    if (!autoStart) return {s.x, s.y, s.x, s.y};
    if (table.closed(id)) return table.box(id);
    const PathPoint e = table.end(id);
    return {std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y)};
}

} // namespace

void OrderNearestNext(ObjectTable& table, std::vector<ObjectTable::Id>& cell, bool autoStart, PathPoint& p) {
    if (cell.empty()) return;
    std::vector<Box> boxes;
    boxes.reserve(cell.size());
    for (ObjectTable::Id id : cell) boxes.push_back(CandidateBox(table, id, autoStart));
    BoxIndex index(boxes);
    std::vector<ObjectTable::Id> ordered;
    ordered.reserve(cell.size());
    std::vector<ObjectTable::Choice> choices(cell.size()); // of the owners looked at in the current query
    for (std::size_t n = 0; n < cell.size(); ++n) {
        double distance = 0.0;
        const auto exact = [&](std::uint32_t owner) {
            choices[owner] = table.Choose(cell[owner], autoStart, p);
            return choices[owner].start.distance;
        };
        const std::uint32_t winner = index.Nearest(p, exact, distance);
        table.Apply(cell[winner], choices[winner]);
        index.Remove(winner);
        ordered.push_back(cell[winner]);
        p = table.end(cell[winner]);
    }
    cell.swap(ordered);
}

} // namespace tressle
