#include "segment_grid_p.h"

#include <algorithm>
#include <cmath>

namespace offset_detail {

namespace {

struct Box {
    double x0, y0, x1, y1;
};

Box BoxOf(const GridSegment& s)
{
    return {std::fmin(s.a.x, s.b.x), std::fmin(s.a.y, s.b.y), std::fmax(s.a.x, s.b.x), std::fmax(s.a.y, s.b.y)};
}

// Columns and rows are kept well inside int range.
constexpr double kMaxSide = 1 << 20;

} // namespace

SegmentGrid::SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell) : margin_(margin)
{
    if (segments.empty())
        return;
    Box all = BoxOf(segments[0]);
    for (const GridSegment& s : segments) {
        const Box b = BoxOf(s);
        all = {std::fmin(all.x0, b.x0), std::fmin(all.y0, b.y0), std::fmax(all.x1, b.x1), std::fmax(all.y1, b.y1)};
    }
    originX_ = all.x0 - margin_;
    originY_ = all.y0 - margin_;
    const double w = all.x1 - all.x0 + 2 * margin_, h = all.y1 - all.y0 + 2 * margin_;
    const double n = static_cast<double>(segments.size());
    cell_ = std::fmax(std::fmax(std::sqrt(w * h / n), std::fmax(w, h) / n), std::fmax(minCell, 1e-9));
    cell_ = std::fmax(cell_, std::fmax(w, h) / kMaxSide);
    columns_ = static_cast<int>(w / cell_) + 1;
    rows_ = static_cast<int>(h / cell_) + 1;

    const std::size_t cellCount = static_cast<std::size_t>(columns_) * rows_;
    start_.assign(cellCount + 1, 0);
    for (const GridSegment& s : segments)
        ForEachCoveredCell(s, [&](std::size_t cell) { ++start_[cell + 1]; });
    for (std::size_t c = 0; c < cellCount; ++c)
        start_[c + 1] += start_[c];
    cells_.resize(start_[cellCount]);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t i = 0; i < segments.size(); ++i)
        ForEachCoveredCell(segments[i], [&](std::size_t cell) { cells_[fill[cell]++] = i; });
}

namespace {

// floor(v) within 0..last; not-a-number gives 0.
int CellIndex(double v, int last)
{
    const double f = std::floor(v);
    if (!(f > 0))
        return 0;
    return f >= last ? last : static_cast<int>(f);
}

} // namespace

int SegmentGrid::Column(double x) const { return CellIndex((x - originX_) / cell_, columns_ - 1); }

int SegmentGrid::Row(double y) const { return CellIndex((y - originY_) / cell_, rows_ - 1); }

// Column by column: the part of the segment whose x lies within `margin` of
// the column, then its y range widened by `margin`.
template <typename F>
void SegmentGrid::ForEachCoveredCell(const GridSegment& s, F f) const
{
    const Box b = BoxOf(s);
    const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
    const auto yAt = [&](double x) { return dx == 0 ? s.a.y : s.a.y + (x - s.a.x) / dx * dy; };
    const int c0 = Column(b.x0 - margin_), c1 = Column(b.x1 + margin_);
    for (int c = c0; c <= c1; ++c) {
        const double left = originX_ + c * cell_, right = left + cell_;
        const double u0 = std::fmax(left - margin_, b.x0), u1 = std::fmin(right + margin_, b.x1);
        double y0 = b.y0, y1 = b.y1;
        if (dx != 0 && u0 <= u1) {
            const double ya = yAt(u0), yb = yAt(u1);
            y0 = std::fmax(std::fmin(ya, yb), b.y0);
            y1 = std::fmin(std::fmax(ya, yb), b.y1);
        }
        const int r0 = Row(y0 - margin_), r1 = Row(y1 + margin_);
        for (int r = r0; r <= r1; ++r)
            f(static_cast<std::size_t>(r) * columns_ + c);
    }
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> SegmentGrid::CandidatePairs() const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const std::size_t cellCount = start_.empty() ? 0 : start_.size() - 1;
    for (std::size_t cell = 0; cell < cellCount; ++cell)
        for (std::uint32_t i = start_[cell]; i < start_[cell + 1]; ++i)
            for (std::uint32_t j = i + 1; j < start_[cell + 1]; ++j)
                pairs.emplace_back(std::min(cells_[i], cells_[j]), std::max(cells_[i], cells_[j]));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

} // namespace offset_detail
