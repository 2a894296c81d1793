// The distance test of offset results against their source.
#pragma once

#include "path2d/geometry.h"

#include <memory>
#include <span>
#include <vector>

class CShape;

namespace offset_detail {
class SegmentRunGrid;

// Where and when the float lanes may clear points (see too_close.cpp): a
// point within the box whose squared distance in floats to every segment
// of its cell is above clear2.
struct FloatFilter {
    float x0, y0, x1, y1;
    float clear2;
};
} // namespace offset_detail

// Distance from q to the segment a-b, in doubles.
double DistanceToSegment(qm::PointF q, qm::PointF a, qm::PointF b);

// The nearest a result may come to its source at this offset distance:
// distance - max(0.02 x distance, 0.02).
double TooCloseLimit(float distance);

// The distance test of one source polyline, indexed once for many results.
class TooCloseTest {
public:
    // The vector width of the test: the widest the processor has, or two
    // lanes (the test of the wide path against the narrow one).
    enum class Lanes { kWidest, kTwo };

    TooCloseTest(std::span<const qm::PointF> vertices, float distance, Lanes lanes = Lanes::kWidest);
    ~TooCloseTest();
    TooCloseTest(const TooCloseTest&) = delete;
    TooCloseTest& operator=(const TooCloseTest&) = delete;

    bool operator()(std::span<const qm::PointF> points) const;
    // The shape's path flattened at 0.01.
    bool operator()(const CShape& shape) const;

    // How many of the first points the float prefilter clears on its own:
    // 0 where it is not used (no wide lanes, a source out of its range).
    std::size_t FloatClearedPrefix(std::span<const qm::PointF> points) const;

private:
    void FillDoubleLanes();
    void FillFloatLanes(const offset_detail::FloatFilter& filter);

    std::span<const qm::PointF> vertices_;
    double limit_;
    bool wide_ = false;
    bool askAll_ = false;
    std::unique_ptr<double[]> lanes_; // the segments in order, field by field, where no floats are
    std::size_t laneStride_ = 0;
    std::unique_ptr<float[]> floatLanes_; // the same in floats, where the filter is used
    std::size_t floatStride_ = 0;
    offset_detail::FloatFilter filter_{};
    std::unique_ptr<offset_detail::SegmentRunGrid> grid_;
};

// True when some point comes nearer than TooCloseLimit to the polyline
// through `vertices` (segment k - 1 to k).
bool IsPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance);

// The same for the shape's path flattened at 0.01.
bool IsOffsetTooClose(const CShape& shape, std::span<const qm::PointF> vertices, float distance);
