#include "segment_grid_p.h"

#include <cmath>
#include <utility>

namespace offset_detail {

namespace {

// Columns and rows are kept well inside int range.
constexpr double kMaxSide = 1 << 20;

} // namespace

SegmentGrid::SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell) : margin_(margin)
{
    if (segments.empty())
        return;
    SegmentBox all = BoxOf(segments[0]);
    for (const GridSegment& s : segments) {
        const SegmentBox b = BoxOf(s);
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    originX_ = all.x0 - margin_;
    originY_ = all.y0 - margin_;
    const double w = all.x1 - all.x0 + 2 * margin_, h = all.y1 - all.y0 + 2 * margin_;
    const double n = static_cast<double>(segments.size());
    cell_ = std::max({std::sqrt(w * h / n), std::max(w, h) / n, minCell, 1e-9, std::max(w, h) / kMaxSide});
    perCell_ = 1.0 / cell_;
    columns_ = static_cast<int>(w / cell_) + 1;
    rows_ = static_cast<int>(h / cell_) + 1;

    const std::size_t cellCount = static_cast<std::size_t>(columns_) * rows_;
    // One walk over the covered cells: (cell, segment) in segment order,
    // then placed cell by cell.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> covered;
    covered.reserve(segments.size() * 4);
    for (std::uint32_t i = 0; i < segments.size(); ++i)
        ForEachCoveredCell(segments[i], [&](std::size_t cell) { covered.push_back({static_cast<std::uint32_t>(cell), i}); });
    start_.assign(cellCount + 1, 0);
    for (const auto& [cell, i] : covered)
        ++start_[cell + 1];
    for (std::size_t c = 0; c < cellCount; ++c)
        start_[c + 1] += start_[c];
    cells_.resize(covered.size());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (const auto& [cell, i] : covered)
        cells_[fill[cell]++] = i;
}

} // namespace offset_detail
