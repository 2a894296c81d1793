// A uniform grid over segments. Each segment is entered in every cell that
// its band of half-width `margin` touches, so any point within `margin` of a
// segment lies in a cell that holds it.
#pragma once

#include "path2d/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace offset_detail {

struct GridSegment {
    qm::PointF a;
    qm::PointF b;
};

struct SegmentBox {
    double x0, y0, x1, y1;
};

inline SegmentBox BoxOf(const GridSegment& s)
{
    return {std::min<double>(s.a.x, s.b.x), std::min<double>(s.a.y, s.b.y), std::max<double>(s.a.x, s.b.x),
            std::max<double>(s.a.y, s.b.y)};
}

class SegmentGrid {
public:
    // Cells are at least `minCell` wide; about one cell a segment.
    SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell);

    double Margin() const { return margin_; }

    // Calls f(j) for every segment j entered in a cell that `s` covers; j
    // may come more than once.
    template <typename F>
    void ForEachSharingCell(const GridSegment& s, F f) const
    {
        ForEachCoveredCell(s, [&](std::size_t cell) {
            for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k)
                f(cells_[k]);
        });
    }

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

    // Calls f(index) for the segments of the cells that come within
    // `radius` of the finite point (x, y), row by row; a segment may come
    // more than once. Stops when f returns true.
    template <typename F>
    bool AnyNear(double x, double y, double radius, F f) const
    {
        return AnyRunNear(x, y, radius, [&](std::uint32_t begin, std::uint32_t end) {
            for (std::uint32_t k = begin; k < end; ++k)
                if (f(cells_[k]))
                    return true;
            return false;
        });
    }

    // The same cells as AnyNear, each row's as one run [begin, end) of
    // positions into Entries(). Stops when f returns true.
    template <typename F>
    bool AnyRunNear(double x, double y, double radius, F f) const
    {
        if (cells_.empty())
            return false;
        const double r = radius + margin_;
        const int r0 = Row(y - r), r1 = Row(y + r);
        for (int row = r0; row <= r1; ++row) {
            // The row's band, and the half-width of the disc at its nearest edge.
            const double top = originY_ + row * cell_, bottom = top + cell_;
            const double dy = std::max({top - y, y - bottom, 0.0});
            const double w = (dy > 0 ? std::sqrt(std::max(r * r - dy * dy, 0.0)) : r) + margin_;
            const std::size_t base = static_cast<std::size_t>(row) * columns_;
            if (f(start_[base + Column(x - w)], start_[base + Column(x + w) + 1]))
                return true;
        }
        return false;
    }

    // The segment indices, cell by cell, row by row.
    std::span<const std::uint32_t> Entries() const { return cells_; }

private:
    // floor(v) within 0..last; not-a-number gives 0.
    static int CellIndex(double v, int last)
    {
        const double low = v > 0 ? v : 0.0;
        return static_cast<int>(std::min(low, static_cast<double>(last)));
    }
    // By the inverse of the cell size: a point within rounding of a cell
    // edge may fall on either side, which the margin covers.
    int Column(double x) const { return CellIndex((x - originX_) * perCell_, columns_ - 1); }
    int Row(double y) const { return CellIndex((y - originY_) * perCell_, rows_ - 1); }

    // Column by column: the part of the segment whose x lies within
    // `margin` of the column, then its y range widened by `margin`.
    template <typename F>
    void ForEachCoveredCell(const GridSegment& s, F f) const
    {
        const SegmentBox b = BoxOf(s);
        const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
        const int c0 = Column(b.x0 - margin_), c1 = Column(b.x1 + margin_);
        for (int c = c0; c <= c1; ++c) {
            double y0 = b.y0, y1 = b.y1;
            if (c0 != c1 && dx != 0) {
                const double left = originX_ + c * cell_, right = left + cell_;
                const double u0 = std::max(left - margin_, b.x0), u1 = std::min(right + margin_, b.x1);
                const double ya = s.a.y + (u0 - s.a.x) / dx * dy, yb = s.a.y + (u1 - s.a.x) / dx * dy;
                y0 = std::max(std::min(ya, yb), b.y0);
                y1 = std::min(std::max(ya, yb), b.y1);
            }
            const int r0 = Row(y0 - margin_), r1 = Row(y1 + margin_);
            for (int r = r0; r <= r1; ++r)
                f(static_cast<std::size_t>(r) * columns_ + c);
        }
    }

    double margin_;
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    double perCell_ = 1.0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> start_; // per cell, into cells_; one more at the end
    std::vector<std::uint32_t> cells_; // segment indices, cell by cell
};

} // namespace offset_detail
