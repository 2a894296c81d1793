// Helpers shared by the tests and the fuzz targets: a well-formedness check
// of an import result and a flat view of its rings for table comparisons.
#pragma once

#include "fennick/fennick.h"
#include "rings/path_ring.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace fennick::test {

// Equality compares the doubles exactly, without tolerance, so expected tables must hold the very
// values the reader produces.
struct Segment {
    double sx, sy, ex, ey;
    bool operator==(const Segment&) const = default;
};

struct ObjectView {
    int group = 0;
    int kind = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<Segment> segments;
};

// Copies the rings into a list, group by group and in ring order, so the result no longer depends
// on them. A null ring gives an empty list. The rings have no null end: each loop stops when it is
// back at its head, so every next chain must lead there.
inline std::vector<ObjectView> Flatten(const PathLayer* ring)
{
    std::vector<ObjectView> out;
    if (ring == nullptr)
        return out;
    const PathLayer* layer = ring;
    do {
        // A group without objects adds nothing, while an object without segments still appears
        // with an empty list.
        if (const PathObject* head = layer->objects) {
            const PathObject* object = head;
            do {
                ObjectView view{layer->layer, object->kind, object->minX, object->minY, object->maxX, object->maxY, {}};
                if (const PathSegment* first = object->segments) {
                    const PathSegment* s = first;
                    do {
                        view.segments.push_back({s->startX, s->startY, s->endX, s->endY});
                        s = s->next;
                    } while (s != first);
                }
                out.push_back(std::move(view));
                object = object->next;
            } while (object != head);
        }
        layer = layer->next;
    } while (layer != ring);
    return out;
}

// A single group links to itself and counts as 1; a null ring counts as 0.
inline int CountGroups(const PathLayer* ring)
{
    int count = 0;
    if (const PathLayer* layer = ring) {
        do {
            ++count;
            layer = layer->next;
        } while (layer != ring);
    }
    return count;
}

inline std::size_t CountSegments(const std::vector<ObjectView>& objects)
{
    std::size_t count = 0;
    for (const auto& o : objects)
        count += o.segments.size();
    return count;
}

// Empty when the rings are well formed: links agree both ways, every group
// has an object, every object a segment of a known kind, every coordinate is
// finite and inside its object's box.
template <typename Record> bool LinksAgree(const Record* head)
{
    const Record* r = head;
    do {
        // This test also makes the walk end. If a chain a, b, c led from c back to b instead of a,
        // then b's prev would be a and not c, and the check fails before the walk can circle.
        if (r->next == nullptr || r->next->prev != r)
            return false;
        r = r->next;
    } while (r != head);
    return true;
}

// Returns a short text for the first problem found. A null ring counts as well formed. The links
// of each ring are checked before it is walked, because the loops rely on coming back to the head.
inline std::string CheckRings(const PathLayer* ring)
{
    if (ring == nullptr)
        return {};
    const PathLayer* layer = ring;
    if (!LinksAgree(ring))
        return "group links";
    do {
        if (layer->objects == nullptr)
            return "group without objects";
        if (!LinksAgree(layer->objects))
            return "object links";
        const PathObject* object = layer->objects;
        do {
            if (object->segments == nullptr)
                return "object without segments";
            if (object->kind != PATH_POLYLINE && object->kind != PATH_ELLIPSE && object->kind != PATH_BEZIER &&
                object->kind != PATH_ARC)
                return "unknown kind";
            if (!LinksAgree(object->segments))
                return "segment links";
            const PathSegment* s = object->segments;
            do {
                // Must come before the box tests: comparisons with a NaN are false, so a NaN would
                // pass them.
                for (double v : {s->startX, s->startY, s->endX, s->endY})
                    if (!std::isfinite(v))
                        return "coordinate not finite";
                // Points on the edge are inside. A box larger than its points also passes, so
                // tightness needs a test of its own.
                for (double x : {s->startX, s->endX})
                    if (x < object->minX || x > object->maxX)
                        return "x outside the box";
                for (double y : {s->startY, s->endY})
                    if (y < object->minY || y > object->maxY)
                        return "y outside the box";
                s = s->next;
            } while (s != object->segments);
            object = object->next;
        } while (object != layer->objects);
        layer = layer->next;
    } while (layer != ring);
    return {};
}

// Also checks the result's own words: the colour table and the group numbers.
inline std::string CheckResult(const ImportResult& r)
{
    if (r.images != nullptr || r.buffer != nullptr || r.bufferCount != 0)
        return "unused words set";
    // An empty import must carry no colours either, neither a table nor a count.
    if (r.layers == nullptr)
        return r.colours == nullptr && r.colourCount == 0 ? std::string() : "colours without groups";
    if ((r.colourCount > 0) != (r.colours != nullptr))
        return "colour table and count disagree";
    if (std::string rings = CheckRings(r.layers); !rings.empty())
        return rings;
    const PathLayer* layer = r.layers;
    do {
        // Stricter than CheckRings, which accepts any number: the PLT reader on its own gives
        // group 0 for pen 0, but a finished import numbers its groups from 1.
        if (layer->layer < 1)
            return "group number below 1";
        layer = layer->next;
    } while (layer != r.layers);
    return {};
}

} // namespace fennick::test
