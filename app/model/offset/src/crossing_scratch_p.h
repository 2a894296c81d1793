// What the crossing search keeps from one call to the next.
#pragma once

#include "meeting_segments_p.h"
#include "offset/crossings.h"

#include <tuple>
#include <vector>

namespace offset_detail {

// A node with what orders it: its parameter along its segment, then the
// pair that found it in the order of the loops (outline F, outline G with F
// itself first, F's segment, G's segment), then F's node before G's.
struct FoundNode {
    CrossingNode node;
    double parameter;
    std::tuple<int, int, int, int, int> found;
};

} // namespace offset_detail

struct CrossingScratch::Buffers {
    std::vector<std::vector<qm::PointF>> outlines; // their room kept for the next call's
    offset_detail::PairSearchRoom pairRoom;
    std::vector<offset_detail::SegmentPair> pairs;
    std::vector<offset_detail::FoundNode> found;
};
