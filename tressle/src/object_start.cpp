/*
 * Picks where objects start and applies the pick. ChooseObjectStart only reports a StartChoice and
 * ApplyStartChoice carries it out, so a caller can compare several objects before changing one.
 * The list functions change each object in turn and pass its new end on as the next point. Objects
 * need at least one segment.
 */
#include "object_start.h"

namespace tressle {
namespace {

// The segment whose start is nearest (farthest) to p, the head first, the
// first one met on ties.
StartChoice ExtremeSegmentStart(PathSegment* head, PathPoint p, bool farthest) {
    StartChoice best{head, false, SquaredDistance(StartOf(head), p)};
    for (PathSegment* s = head->next; s != head; s = s->next) {
        const double d = SquaredDistance(StartOf(s), p);
        // Both comparisons are strict, so an equal distance never displaces an earlier segment.
        if (farthest ? d > best.distance : d < best.distance) best = {s, false, d};
    }
    return best;
}

} // namespace

StartChoice NearestSegmentStart(PathSegment* head, PathPoint p) { return ExtremeSegmentStart(head, p, false); }

StartChoice ChooseObjectStart(PathObject* object, bool autoStart, PathPoint p) {
    const double startDistance = SquaredDistance(ObjectStart(object), p);
    if (!autoStart) return {object->segments, false, startDistance};
    if (IsClosedPath(object)) return ExtremeSegmentStart(object->segments, p, false);
    const double endDistance = SquaredDistance(ObjectEnd(object), p);
    // With the start 3 away and the end 2 away, 4 < 9 reverses the object, and the distance
    // returned is that of its new start.
    if (endDistance < startDistance) return {object->segments->prev, true, endDistance};
    return {object->segments, false, startDistance};
}

void ApplyStartChoice(PathObject* object, const StartChoice& choice) {
    if (choice.reverse)
        ReversePathObject(object);
    else
        object->segments = choice.segment;
}

void ApplyNearestStart(PathObject* object, PathPoint p) {
    ApplyStartChoice(object, ChooseObjectStart(object, true, p));
}

void ChooseNearestStarts(const std::vector<PathObject*>& objects, PathPoint p) {
    for (PathObject* object : objects) {
        ApplyNearestStart(object, p);
        // Taken after the change, because a new start also means a new end.
        p = ObjectEnd(object);
    }
}

void ChooseFarthestStarts(const std::vector<PathObject*>& objects, PathPoint p) {
    for (PathObject* object : objects) {
        if (IsClosedPath(object)) object->segments = ExtremeSegmentStart(object->segments, p, true).segment;
        p = ObjectEnd(object);
    }
}

} // namespace tressle
