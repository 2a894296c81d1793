/*
 * Turns scan-line pieces into a ring of horizontal segments in result units while tracking their
 * count and bounding box. ScanSink::Add places each piece and appends it to the SegmentRing,
 * Append joins a later sink's ring to the tail, and the Take methods hand the ring to the caller
 * and leave the sink empty for reuse.
 */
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

void SegmentRing::Splice(PathSegment* ring) {
    if (ring == nullptr) return;
    if (head_ == nullptr) {
        head_ = ring;
        return;
    }
    // Both tails are read before any link changes, since the old prev pointers are the only direct
    // way to them. The spliced ring belongs to this object from here on.
    PathSegment* tail = head_->prev;
    PathSegment* ringTail = ring->prev;
    tail->next = ring;
    ring->prev = tail;
    ringTail->next = head_;
    head_->prev = ringTail;
}

void ScanSink::Add(double x0, double x1, double y, std::int16_t runFlag, std::int16_t startLevel,
                   std::int16_t endLevel) {
    double a = sx_ * x0 + ox_, b = sx_ * x1 + ox_;
    const double yy = sy_ * y + oy_;
    // Direction is judged after scaling, which keeps it because sx is positive. With sx 0.1, ox 5
    // and shift 0.2, a piece from 30 to 10 becomes 8 to 6, then 8.2 to 6.2.
    if (shift_ != 0.0 && a > b) {
        a += shift_;
        b += shift_;
    }
    ring_.Add(a, b, yy, runFlag, startLevel, endLevel);
    Widen(a, yy);
    Widen(b, yy);
    ++count_;
}

void ScanSink::Widen(double x, double y) {
    // The first point seeds the box; otherwise the initial zeros would count as a point.
    if (empty_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        empty_ = false;
        return;
    }
    if (x < minX_) minX_ = x;
    if (x > maxX_) maxX_ = x;
    if (y < minY_) minY_ = y;
    if (y > maxY_) maxY_ = y;
}

std::unique_ptr<ScanSink> ScanSink::EmptyLike() const {
    return std::make_unique<ScanSink>(sx_, sy_, ox_, oy_, shift_);
}

// Widen keeps the first of equal extremes, so a later sink's extreme wins
// only when strictly beyond.
void ScanSink::Append(ScanSink& later) {
    if (later.empty_) return;
    // The segments are already in result units and are not placed again, so both sinks need the
    // same placement.
    ring_.Splice(later.ring_.Release());
    count_ += later.count_;
    if (empty_) {
        minX_ = later.minX_, minY_ = later.minY_, maxX_ = later.maxX_, maxY_ = later.maxY_;
        empty_ = false;
    } else {
        if (later.minX_ < minX_) minX_ = later.minX_;
        if (later.maxX_ > maxX_) maxX_ = later.maxX_;
        if (later.minY_ < minY_) minY_ = later.minY_;
        if (later.maxY_ > maxY_) maxY_ = later.maxY_;
    }
    later.count_ = 0;
    later.empty_ = true;
}

PathObject* ScanSink::TakeObject() {
    if (ring_.head() == nullptr) return nullptr;
    // Allocated before the ring is released, so if this throws the sink still owns its segments.
    auto* object = new PathObject{};
    object->kind = PATH_POLYLINE;
    object->segments = ring_.Release();
    object->minX = minX_;
    object->minY = minY_;
    object->maxX = maxX_;
    object->maxY = maxY_;
    count_ = 0;
    empty_ = true;
    return object;
}

PathSegment* ScanSink::TakeSegments() {
    count_ = 0;
    empty_ = true;
    return ring_.Release();
}

} // namespace tressle
