#include "scan_segments.h"

namespace tressle {

PathSegment* SegmentRing::Add(double x0, double x1, double y, std::int16_t runFlag, std::int16_t startLevel,
                              std::int16_t endLevel) {
    auto* s = new PathSegment{};
    s->runFlag = runFlag;
    s->startLevel = startLevel;
    s->endLevel = endLevel;
    s->startX = x0;
    s->startY = y;
    s->endX = x1;
    s->endY = y;
    AppendPathSegment(&head_, s);
    return s;
}

PathObject* MakeScanObject(PathSegment* segments) {
    PathObject* object = nullptr;
    try {
        object = new PathObject{};
    } catch (...) {
        FreePathSegments(segments);
        throw;
    }
    object->kind = PATH_POLYLINE;
    object->segments = segments;
    RecalcScanObjectBox(object);
    return object;
}

void RecalcScanObjectBox(PathObject* object) {
    GetPathSegmentsBounds(object->segments, &object->minX, &object->minY, &object->maxX, &object->maxY);
}

void ShiftReverseLines(PathSegment* ring, double offset) {
    if (ring == nullptr) return;
    PathSegment* s = ring;
    do {
        if (s->startX > s->endX) {
            s->startX += offset;
            s->endX += offset;
        }
        s = s->next;
    } while (s != ring);
}

} // namespace tressle
