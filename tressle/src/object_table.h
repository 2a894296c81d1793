// What the ordering passes read of each object, kept in one flat table: box,
// closedness, start and end point. Start choices go through the table, which
// also remembers when an object already starts where a choice from a given
// point would put it, so that choosing again from that point needs no walk
// over its segments. Choices are those of ChooseObjectStart exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "box_index.h"
#include "object_start.h"

namespace tressle {

class ObjectTable {
public:
    using Id = std::uint32_t;

    struct Choice {
        StartChoice start;
        bool nearest = false; // made with autoStart
        PathPoint from;       // the point it was made from
    };

    // Object i of the list gets id i; each has its box stored and at least
    // one segment.
    explicit ObjectTable(const std::vector<PathObject*>& objects);

    std::size_t size() const { return entries_.size(); }
    PathObject* object(Id id) const { return entries_[id].object; }
    const Box& box(Id id) const { return entries_[id].box; }
    bool closed(Id id) const { return entries_[id].closed; }
    PathPoint start(Id id) const { return entries_[id].start; }
    PathPoint end(Id id) const { return entries_[id].end; }

    // As ChooseObjectStart on the object in its present state.
    Choice Choose(Id id, bool autoStart, PathPoint p) const;
    // As ApplyStartChoice; the object and its entry change together.
    void Apply(Id id, const Choice& choice);
    void ApplyNearestStart(Id id, PathPoint p) { Apply(id, Choose(id, true, p)); }

private:
    struct Entry {
        PathObject* object;
        PathSegment* head; // object->segments
        Box box;
        PathPoint start, end;
        bool closed;
        bool settled;       // starts where a nearest choice from settledFrom puts it
        PathPoint settledFrom;
    };

    std::vector<Entry> entries_;
};

} // namespace tressle
