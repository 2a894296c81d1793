#include "object_table.h"

#include <bit>
#include <utility>

namespace tressle {
namespace {

bool SameBits(PathPoint a, PathPoint b) {
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

} // namespace

ObjectTable::ObjectTable(const std::vector<PathObject*>& objects) {
    entries_.reserve(objects.size());
    for (PathObject* o : objects) {
        Entry e{o, o->segments, {o->minX, o->minY, o->maxX, o->maxY}, ObjectStart(o), ObjectEnd(o), false, false, {}};
        e.closed = e.start == e.end;
        entries_.push_back(e);
    }
}

// A settled object chosen for again from the same point keeps its start: a
// closed one starts at the first nearest segment start met from its head, so
// no segment is strictly nearer; an open one runs from its nearer end. Only a
// closed object's choice walks its segments.
ObjectTable::Choice ObjectTable::Choose(Id id, bool autoStart, PathPoint p) const {
    const Entry& e = entries_[id];
    const double startDistance = SquaredDistance(e.start, p);
    const StartChoice keep{e.head, false, startDistance};
    if (!autoStart) return {keep, false, p};
    if (e.settled && SameBits(p, e.settledFrom)) return {keep, true, p};
    if (e.closed) return {NearestSegmentStart(e.head, p), true, p};
    const double endDistance = SquaredDistance(e.end, p);
    if (endDistance < startDistance) return {{nullptr, true, endDistance}, true, p};
    return {keep, true, p};
}

// A closed object only turns, and may turn out open when its new head does
// not join the segment before it; then a later choice may reverse it, so it
// is not settled. An open object only reverses, which swaps its ends.
void ObjectTable::Apply(Id id, const Choice& choice) {
    Entry& e = entries_[id];
    const bool wasOpen = !e.closed;
    if (choice.start.reverse) {
        ReversePathObject(e.object);
        e.head = e.object->segments;
        std::swap(e.start, e.end);
    } else if (choice.start.segment != e.head) {
        e.object->segments = e.head = choice.start.segment;
        e.start = ObjectStart(e.object);
        e.end = ObjectEnd(e.object);
        e.closed = e.start == e.end;
    }
    e.settled = choice.nearest && (wasOpen || e.closed);
    e.settledFrom = choice.from;
}

} // namespace tressle
