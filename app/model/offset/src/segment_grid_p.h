// Uniform grids over segments. A segment is entered in every cell that its
// band of half-width `margin` touches, so any point within `margin` of a
// segment lies in a cell that holds it.
#pragma once

#include "path2d/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// The cells over the box of `count` segments widened by `margin`: about
// one cell a segment, at least `minCell` wide.
class GridLayout {
public:
    GridLayout() = default;
    GridLayout(SegmentBox all, std::size_t count, double margin, double minCell);

    std::size_t CellCount() const { return static_cast<std::size_t>(columns_) * rows_; }
    int Columns() const { return columns_; }

    // By the inverse of the cell size: a point within rounding of a cell
    // edge may fall on either side, which the margin covers.
    int Column(double x) const { return CellIndex((x - originX_) * perCell_, columns_ - 1); }
    int Row(double y) const { return CellIndex((y - originY_) * perCell_, rows_ - 1); }
    // The cell that holds (x, y), or the nearest one.
    std::size_t CellAt(double x, double y) const
    {
        const Pair cell = ColumnAndRow(x, y);
        return static_cast<std::size_t>(cell.row) * columns_ + cell.column;
    }

    // A block of cells, columns c0 to c1 of rows r0 to r1.
    struct Block {
        int c0, c1, r0, r1;
        bool operator==(const Block&) const = default;
    };

    // The cells that the square of half-side `margin` about p covers.
    Block PointBlock(qm::PointF p, double margin) const
    {
        const Pair low = ColumnAndRow(p.x - margin, p.y - margin), high = ColumnAndRow(p.x + margin, p.y + margin);
        return {low.column, high.column, low.row, high.row};
    }

    // Whether the box of `s` widened by `margin` (the span of its ends'
    // blocks) is the place to enter it: for a segment no longer than a
    // cell along x. A longer one's band can leave out much of its box.
    bool IsShort(const GridSegment& s) const { return std::fabs(static_cast<double>(s.b.x) - s.a.x) <= cell_; }

    static Block Span(const Block& a, const Block& b)
    {
        return {std::min(a.c0, b.c0), std::max(a.c1, b.c1), std::min(a.r0, b.r0), std::max(a.r1, b.r1)};
    }

    static bool Contains(const Block& outer, const Block& b)
    {
        return b.c0 >= outer.c0 && b.c1 <= outer.c1 && b.r0 >= outer.r0 && b.r1 <= outer.r1;
    }

    template <typename F>
    void ForEachCellOf(const Block& block, F f) const
    {
        for (int r = block.r0; r <= block.r1; ++r)
            for (int c = block.c0; c <= block.c1; ++c)
                f(static_cast<std::size_t>(r) * columns_ + c);
    }

    // Calls f(cell) for every cell that the band of half-width `margin`
    // about `s` touches, each once: the box of a short segment;
    // otherwise column by column, the part of the segment whose x lies
    // within `margin` of the column, then its y range widened by `margin`.
    template <typename F>
    void ForEachCoveredCell(const GridSegment& s, double margin, F f) const
    {
        if (IsShort(s))
            return ForEachCellOf(Span(PointBlock(s.a, margin), PointBlock(s.b, margin)), f);
        const SegmentBox b = BoxOf(s);
        const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
        const int c0 = Column(b.x0 - margin), c1 = Column(b.x1 + margin);
        for (int c = c0; c <= c1; ++c) {
            const double left = originX_ + c * cell_, right = left + cell_;
            const double u0 = std::max(left - margin, b.x0), u1 = std::min(right + margin, b.x1);
            const double ya = s.a.y + (u0 - s.a.x) / dx * dy, yb = s.a.y + (u1 - s.a.x) / dx * dy;
            const double y0 = std::max(std::min(ya, yb), b.y0), y1 = std::min(std::max(ya, yb), b.y1);
            const int r0 = Row(y0 - margin), r1 = Row(y1 + margin);
            for (int r = r0; r <= r1; ++r)
                f(static_cast<std::size_t>(r) * columns_ + c);
        }
    }

private:
    // floor(v) within 0..last; not-a-number gives 0.
    static int CellIndex(double v, int last)
    {
        const double low = v > 0 ? v : 0.0;
        return static_cast<int>(std::min(low, static_cast<double>(last)));
    }

    struct Pair {
        int column, row;
    };
    // Column(x) and Row(y), both at once where there are two-lane doubles.
    Pair ColumnAndRow(double x, double y) const
    {
#if defined(__SSE2__)
        const __m128d v = _mm_mul_pd(_mm_sub_pd(_mm_set_pd(y, x), _mm_set_pd(originY_, originX_)), _mm_set1_pd(perCell_));
        // max gives its second operand for not-a-number.
        const __m128d low = _mm_max_pd(v, _mm_setzero_pd());
        const __m128i cell = _mm_cvttpd_epi32(_mm_min_pd(low, _mm_set_pd(rows_ - 1, columns_ - 1)));
        return {_mm_cvtsi128_si32(cell), _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, 1))};
#else
        return {Column(x), Row(y)};
#endif
    }

    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    double perCell_ = 1.0;
    int columns_ = 0;
    int rows_ = 0;
};

// Each cell lists its segments by index.
class SegmentGrid {
public:
    SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell);

    double Margin() const { return margin_; }

    // Calls f(index) for the segments of every cell that meets the box;
    // a segment may come more than once. Stops when f returns true.
    template <typename F>
    bool AnyInBox(double x0, double y0, double x1, double y1, F f) const
    {
        if (cells_.empty() || !(x1 >= x0 && y1 >= y0))
            return false;
        const int c0 = layout_.Column(x0), c1 = layout_.Column(x1), r0 = layout_.Row(y0), r1 = layout_.Row(y1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * layout_.Columns() + c;
                for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k)
                    if (f(cells_[k]))
                        return true;
            }
        return false;
    }

private:
    double margin_;
    GridLayout layout_;
    std::vector<std::uint32_t> start_; // per cell, into cells_; one more at the end
    std::vector<std::uint32_t> cells_; // segment indices, cell by cell
};

// Over the segments of a polyline (segment k from vertex k to k + 1): each
// cell lists the runs of consecutive segments entered in it, each segment
// at most once.
class SegmentRunGrid {
public:
    struct Run {
        std::uint32_t begin, end;
    };

    // The polyline has at least two vertices; `box` is theirs.
    SegmentRunGrid(std::span<const qm::PointF> vertices, const SegmentBox& box, double margin, double minCell);

    // The runs of the cell that holds (x, y), or of the nearest cell.
    std::span<const Run> RunsAt(double x, double y) const
    {
        const std::size_t cell = layout_.CellAt(x, y);
        return {runs_.data() + start_[cell], runs_.data() + start_[cell + 1]};
    }

private:
    GridLayout layout_;
    std::vector<std::uint32_t> start_; // per cell, into runs_; one more at the end
    std::vector<Run> runs_;            // cell by cell
};

} // namespace offset_detail
