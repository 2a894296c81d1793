// Building the segment ring of a scan-line result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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
    // Links a whole ring in at the tail; null does nothing.
    void Splice(PathSegment* ring);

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

// Takes scan-line pieces in the units they were found in and keeps them as
// segments in the units of the result: x' = sx * x + ox, y' = sy * y + oy
// (sx, sy > 0), then `reverseShift` added to both x of every segment that
// runs right to left. Keeps the box of what it holds.
class ScanSink {
public:
    ScanSink(double sx, double sy, double ox, double oy, double reverseShift)
        : sx_(sx), sy_(sy), ox_(ox), oy_(oy), shift_(reverseShift) {}
    ScanSink() : ScanSink(1.0, 1.0, 0.0, 0.0, 0.0) {}

    void Add(double x0, double x1, double y, std::int16_t runFlag, std::int16_t startLevel, std::int16_t endLevel);
    std::size_t count() const { return count_; }
    PathSegment* head() const { return ring_.head(); }
    // One polyline object of the segments with their box, or null when empty.
    PathObject* TakeObject();
    PathSegment* TakeSegments();
    // An empty sink with the same placement.
    std::unique_ptr<ScanSink> EmptyLike() const;
    // Moves every segment of a sink filled after this one to the tail, as if
    // they had been added here: the count and the box come along.
    void Append(ScanSink& later);

private:
    void Widen(double x, double y);

    SegmentRing ring_;
    double sx_, sy_, ox_, oy_, shift_;
    std::size_t count_ = 0;
    bool empty_ = true;
    double minX_ = 0.0, minY_ = 0.0, maxX_ = 0.0, maxY_ = 0.0;
};

} // namespace tressle
