// Which segment of a path lies under a point: straight segments, cubic
// curves and the closing edges of closed figures, in point order, figure by
// figure. Zero-length segments are never hit.
#pragma once

#include "curves/node_rules.h"

#include <optional>

struct SegmentHit {
    // The point the segment ends at (the end anchor of a curve); for the
    // closing edge of a figure, the figure's first point.
    int index = kNoIndex;
    // The point the segment starts at.
    int from = kNoIndex;
    SegmentKind kind = SegmentKind::None;
    bool closing = false;
    // Where along the segment the point lies, 0..1.
    double t = 0.0;
};

// The first segment whose band of `penWidth` (flat ends) holds (x, y).
std::optional<SegmentHit> FindSegmentAt(std::span<const qm::PointF> points, std::span<const std::uint8_t> types,
                                        float x, float y, float penWidth);
