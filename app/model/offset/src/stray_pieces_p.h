// Pieces that the crossing cut and the point distance test let through
// although they do not belong to the offset.
#pragma once

#include "path2d/geometry.h"

#include <memory>
#include <span>
#include <vector>

class CShape;

namespace offset_detail {

class SegmentGrid;
struct SegmentBox;

// The distance test on whole segments: the point test sees only the points
// of a piece, and a straight stretch between two crossings (each at the
// distance) can pass right over the source.
class SegmentsTooClose {
public:
    SegmentsTooClose(std::span<const qm::PointF> vertices, double limit);
    ~SegmentsTooClose();
    SegmentsTooClose(const SegmentsTooClose&) = delete;
    SegmentsTooClose& operator=(const SegmentsTooClose&) = delete;

    // True when some segment of the polyline comes nearer than the limit
    // to the polyline through the vertices.
    bool operator()(std::span<const qm::PointF> points) const;
    // The shape's path, its curves flattened at `flatness`.
    bool operator()(const CShape& shape, float flatness) const;

private:
    std::span<const qm::PointF> vertices_;
    double limit_;
    mutable std::unique_ptr<SegmentGrid> grid_; // built at the first test
    mutable std::vector<SegmentBox> boxes_;     // of the source segments, with the grid
};

// The results of a closed figure should all be closed. Open ones left by
// the crossing cut are joined where their ends meet within the rounding of
// crossing points (0.001 a axis). A piece no shorter than the shortest
// outer ring (2 pi distance) whose ends meet within the thinning of the
// crossing search's outlines (0.01: a loop smaller than that can hide its
// crossing) is closed. Of the others, those shorter than that ring or
// nearer the source than the distance less 0.002 (their flattening at
// 0.001 and rounding) are deleted; the rest stay. Closed results are
// untouched.
void SettleOpenResults(std::vector<CShape*>& results, std::span<const qm::PointF> vertices, float distance);

} // namespace offset_detail
