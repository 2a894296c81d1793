// A uniform grid over segments. Each segment is entered in every cell that
// its band of half-width `margin` touches, so any point within `margin` of a
// segment lies in a cell that holds it.
#pragma once

#include "path2d/geometry.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace offset_detail {

struct GridSegment {
    qm::PointF a;
    qm::PointF b;
};

class SegmentGrid {
public:
    // Cells are at least `minCell` wide; about one cell a segment.
    SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell);

    // Every pair (i < j) of segments that share a cell, once each, sorted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> CandidatePairs() const;

    // Calls f(index) for the segments of every cell that meets the box;
    // a segment may come more than once. Stops when f returns true.
    template <typename F>
    bool AnyInBox(double x0, double y0, double x1, double y1, F f) const
    {
        if (cells_.empty() || !(x1 >= x0 && y1 >= y0))
            return false;
        const int c0 = Column(x0), c1 = Column(x1), r0 = Row(y0), r1 = Row(y1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
                for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k)
                    if (f(cells_[k]))
                        return true;
            }
        return false;
    }

private:
    int Column(double x) const;
    int Row(double y) const;
    template <typename F>
    void ForEachCoveredCell(const GridSegment& s, F f) const;

    double margin_;
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> start_; // per cell, into cells_; one more at the end
    std::vector<std::uint32_t> cells_; // segment indices, cell by cell
};

} // namespace offset_detail
