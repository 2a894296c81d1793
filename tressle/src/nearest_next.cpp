#include "nearest_next.h"

#include "object_start.h"
#include "point_index.h"

namespace tressle {
namespace {

// Candidate starts of each object, in the order ChooseObjectStart tries them.
std::vector<PointIndex::Entry> CandidateStarts(const std::vector<PathObject*>& cell, bool autoStart) {
    std::vector<PointIndex::Entry> entries;
    entries.reserve(cell.size());
    for (std::uint32_t owner = 0; owner < cell.size(); ++owner) {
        PathObject* object = cell[owner];
        entries.push_back({ObjectStart(object), owner, 0});
        if (!autoStart) continue;
        if (IsClosedPath(object)) {
            std::uint32_t rank = 1;
            for (PathSegment* s = object->segments->next; s != object->segments; s = s->next)
                entries.push_back({StartOf(s), owner, rank++});
        } else {
            entries.push_back({ObjectEnd(object), owner, 1});
        }
    }
    return entries;
}

// The segment (and direction) behind a candidate.
StartChoice ChoiceOf(PathObject* object, const PointIndex::Entry& e, bool autoStart) {
    if (autoStart && !IsClosedPath(object) && e.rank == 1) return {object->segments->prev, true, 0.0};
    PathSegment* s = object->segments;
    for (std::uint32_t i = 0; i < e.rank; ++i) s = s->next;
    return {s, false, 0.0};
}

} // namespace

void OrderNearestNext(std::vector<PathObject*>& cell, bool autoStart, PathPoint& p) {
    if (cell.empty()) return;
    PointIndex index(CandidateStarts(cell, autoStart));
    std::vector<PathObject*> ordered;
    ordered.reserve(cell.size());
    for (std::size_t n = 0; n < cell.size(); ++n) {
        const std::uint32_t e = index.Nearest(p);
        const PointIndex::Entry& entry = index.entry(e);
        PathObject* winner = cell[entry.owner];
        ApplyStartChoice(winner, ChoiceOf(winner, entry, autoStart));
        index.RemoveOwner(entry.owner);
        ordered.push_back(winner);
        p = ObjectEnd(winner);
    }
    cell.swap(ordered);
}

} // namespace tressle
