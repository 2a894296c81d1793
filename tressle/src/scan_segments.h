// Building the segment ring of a scan-line result.
#pragma once

#include <cstdint>

#include "rings/path_ring.h"

namespace tressle {

// Owns a segment ring while it is being built and frees it unless released.
class SegmentRing {
public:
    SegmentRing() = default;
    SegmentRing(const SegmentRing&) = delete;
    SegmentRing& operator=(const SegmentRing&) = delete;
    ~SegmentRing() { FreePathSegments(head_); }

    // Appends a segment from (x0, y) to (x1, y) and returns it.
    PathSegment* Add(double x0, double x1, double y, std::int16_t runFlag, std::int16_t startLevel,
                     std::int16_t endLevel);
    PathSegment* head() const { return head_; }
    PathSegment* Release() {
        PathSegment* h = head_;
        head_ = nullptr;
        return h;
    }

private:
    PathSegment* head_ = nullptr;
};

// Owns an object ring and frees it unless released.
class ObjectRing {
public:
    explicit ObjectRing(PathObject* head = nullptr) : head_(head) {}
    ObjectRing(const ObjectRing&) = delete;
    ObjectRing& operator=(const ObjectRing&) = delete;
    ~ObjectRing() { FreePathObjects(head_); }
    PathObject* get() const { return head_; }
    PathObject** address() { return &head_; }
    PathObject* Release() {
        PathObject* h = head_;
        head_ = nullptr;
        return h;
    }

private:
    PathObject* head_ = nullptr;
};

// One polyline object that takes over the segments, its box that of the segments.
PathObject* MakeScanObject(PathSegment* segments);

// Stores an object's box from its segments.
void RecalcScanObjectBox(PathObject* object);

// Adds the offset to both x values of every segment that runs right to left.
void ShiftReverseLines(PathSegment* ring, double offset);

} // namespace tressle
