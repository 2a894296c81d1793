#include "segment_grid_p.h"

#include <cmath>
#include <limits>

namespace offset_detail {

namespace {

// Columns and rows are kept well inside int range.
constexpr double kMaxSide = 1 << 20;

// Turns counts kept one cell further on (cell c's at c + 2) into the
// start of each cell's entries kept one cell further on (cell c's at
// c + 1): filling then moves each to the start of the next cell.
void CountsToStarts(std::vector<std::uint32_t>& start)
{
    for (std::size_t c = 2; c < start.size(); ++c)
        start[c] += start[c - 1];
}

} // namespace

GridLayout::GridLayout(SegmentBox all, std::size_t count, double margin, double minCell)
{
    originX_ = all.x0 - margin;
    originY_ = all.y0 - margin;
    const double w = all.x1 - all.x0 + 2 * margin, h = all.y1 - all.y0 + 2 * margin;
    const double n = static_cast<double>(count);
    cell_ = std::max({std::sqrt(w * h / n), std::max(w, h) / n, minCell, 1e-9, std::max(w, h) / kMaxSide});
    perCell_ = 1.0 / cell_;
    columns_ = static_cast<int>(w / cell_) + 1;
    rows_ = static_cast<int>(h / cell_) + 1;
}

SegmentGrid::SegmentGrid(std::span<const GridSegment> segments, double margin, double minCell) : margin_(margin)
{
    if (segments.empty())
        return;
    SegmentBox all = BoxOf(segments[0]);
    for (const GridSegment& s : segments) {
        const SegmentBox b = BoxOf(s);
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    layout_ = GridLayout(all, segments.size(), margin, minCell);
    // Counted, then placed cell by cell in segment order.
    start_.assign(layout_.CellCount() + 2, 0);
    for (const GridSegment& s : segments)
        layout_.ForEachCoveredCell(s, margin_, [&](std::size_t cell) { ++start_[cell + 2]; });
    CountsToStarts(start_);
    cells_.resize(start_.back());
    for (std::uint32_t i = 0; i < segments.size(); ++i)
        layout_.ForEachCoveredCell(segments[i], margin_, [&](std::size_t cell) { cells_[start_[cell + 1]++] = i; });
    start_.pop_back();
}

SegmentRunGrid::SegmentRunGrid(std::span<const qm::PointF> vertices, const SegmentBox& box, double margin,
                               double minCell)
{
    const std::size_t count = vertices.size() - 1;
    // A cell for about two segments: cheaper to fill, for a few more
    // segments asked a point.
    layout_ = GridLayout(box, (count + 1) / 2, margin, minCell);
    // The runs in the order they start, each with its cell; per cell, the
    // run entered last, which a segment that starts at its end lengthens.
    struct CellRun {
        std::uint32_t cell;
        Run run;
    };
    std::vector<CellRun> made;
    made.reserve(count);
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> last(layout_.CellCount(), kNone);
    const auto enter = [&](std::size_t cell, std::uint32_t begin, std::uint32_t end) {
        const std::uint32_t r = last[cell];
        if (r != kNone && made[r].run.end == begin) {
            made[r].run.end = end;
        } else {
            last[cell] = static_cast<std::uint32_t>(made.size());
            made.push_back({static_cast<std::uint32_t>(cell), {begin, end}});
        }
    };
    // Short segments in a row whose blocks lie within the first one's are
    // entered together, in all of its cells.
    GridLayout::Block block{};
    std::uint32_t blockBegin = 0;
    bool inBlock = false;
    const auto enterBlock = [&](std::uint32_t end) {
        if (inBlock)
            layout_.ForEachCellOf(block, [&](std::size_t cell) { enter(cell, blockBegin, end); });
        inBlock = false;
    };
    GridLayout::Block from = layout_.PointBlock(vertices[0], margin);
    for (std::uint32_t i = 0; i < count; ++i) {
        const GridSegment s{vertices[i], vertices[i + 1]};
        const GridLayout::Block to = layout_.PointBlock(s.b, margin);
        if (layout_.IsShort(s)) {
            const GridLayout::Block b = GridLayout::Span(from, to);
            if (!inBlock || !GridLayout::Contains(block, b)) {
                enterBlock(i);
                block = b;
                blockBegin = i;
                inBlock = true;
            }
        } else {
            enterBlock(i);
            layout_.ForEachCoveredCell(s, margin, [&](std::size_t cell) { enter(cell, i, i + 1); });
        }
        from = to;
    }
    enterBlock(static_cast<std::uint32_t>(count));
    start_.assign(layout_.CellCount() + 2, 0);
    for (const CellRun& m : made)
        ++start_[m.cell + 2];
    CountsToStarts(start_);
    runs_.resize(made.size());
    for (const CellRun& m : made)
        runs_[start_[m.cell + 1]++] = m.run;
    start_.pop_back();
}

} // namespace offset_detail
