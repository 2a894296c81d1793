/*
 * Builds the circular rings of groups, objects and segments. Readers fill an object through
 * AddSegment and pass it to GroupRing::Add, which finds or makes the group of its key and takes
 * over the object; Take then hands out the whole ring.
 */
#include "ring_builder.h"

#include <algorithm>

namespace fennick {

OwnedObject NewObject(PathObjectKind kind)
{
    OwnedObject object(new PathObject());
    object->kind = kind;
    return object;
}

void GrowBox(PathObject& object, double x, double y)
{
    object.minX = std::min(object.minX, x);
    object.minY = std::min(object.minY, y);
    object.maxX = std::max(object.maxX, x);
    object.maxY = std::max(object.maxY, y);
}

PathSegment* AddSegment(PathObject& object, double sx, double sy, double ex, double ey)
{
    auto* segment = new PathSegment();
    segment->startX = sx;
    segment->startY = sy;
    segment->endX = ex;
    segment->endY = ey;
    if (object.segments == nullptr) {
        object.minX = std::min(sx, ex);
        object.minY = std::min(sy, ey);
        object.maxX = std::max(sx, ex);
        object.maxY = std::max(sy, ey);
    } else {
        // The start is not taken in, so a segment must begin inside the box, as it does at the end
        // of the one before.
        GrowBox(object, ex, ey);
    }
    AppendPathSegment(&object.segments, segment);
    return segment;
}

void RemoveLastSegment(PathObject& object)
{
    PathSegment* last = LastSegment(object);
    if (last == nullptr)
        return;
    if (last == object.segments) {
        object.segments = nullptr;
    } else {
        last->prev->next = last->next;
        last->next->prev = last->prev;
    }
    // Closed on itself first, so that freeing it does not follow links into the segments that
    // stay.
    last->prev = last;
    last->next = last;
    FreePathSegments(last);
}

void GroupRing::Add(int key, OwnedObject object)
{
    PathLayer* group = nullptr;
    if (last_ != nullptr && lastKey_ == key) {
        group = last_;
    } else if (auto found = byKey_.find(key); found != byKey_.end()) {
        group = found->second;
    } else {
        auto fresh = std::make_unique<PathLayer>();
        fresh->layer = static_cast<std::int16_t>(key);
        byKey_.emplace(key, fresh.get());
        // The append may change the head, so the handle gives the ring up and takes it back.
        PathLayer* head = ring_.release();
        AppendPathLayer(&head, fresh.get());
        ring_.reset(head);
        group = fresh.release();
    }
    last_ = group;
    lastKey_ = key;
    AppendPathObject(&group->objects, object.release());
}

LayerRing GroupRing::Take()
{
    // The map and last_ point into the ring that leaves, so a later Add must not find them.
    byKey_.clear();
    last_ = nullptr;
    return std::move(ring_);
}

} // namespace fennick
