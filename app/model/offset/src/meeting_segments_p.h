// The pairs of polyline segments whose boxes meet, found over runs of
// segments along which x and y each never turn back.
#pragma once

#include "path2d/geometry.h"

#include <memory>
#include <span>
#include <vector>

namespace offset_detail {

// Segment `segment` of an outline runs from its point `segment` to the next.
struct SegmentRef {
    int outline;
    int segment;
};

// `first` comes before `second` by outline, then segment.
struct SegmentPair {
    SegmentRef first;
    SegmentRef second;
};

// Appends every pair of segments whose boxes meet once each box's right and
// lower sides are moved out by `margin` (not negative; sides compared in
// double), each pair once. Segments next to each other on one outline, and
// segments with a non-finite end, are left out. The order of the pairs is
// unspecified.
void AppendMeetingSegments(std::span<const std::vector<qm::PointF>> outlines, double margin,
                           std::vector<SegmentPair>& pairs);

// The room the pair search works in, kept from one search to the next so
// that it is not allocated again.
class PairSearchRoom {
public:
    // The widest vectors this processor runs, or two doubles at a time.
    enum class Lanes { kWidest, kTwo };

    explicit PairSearchRoom(Lanes lanes = Lanes::kWidest);
    ~PairSearchRoom();
    PairSearchRoom(const PairSearchRoom&) = delete;
    PairSearchRoom& operator=(const PairSearchRoom&) = delete;

    struct Buffers;
    Buffers& Get() { return *buffers_; }
    Lanes GetLanes() const { return lanes_; }

private:
    std::unique_ptr<Buffers> buffers_;
    Lanes lanes_;
};

// As above, in that room.
void AppendMeetingSegments(std::span<const std::vector<qm::PointF>> outlines, double margin,
                           std::vector<SegmentPair>& pairs, PairSearchRoom& room);

} // namespace offset_detail
