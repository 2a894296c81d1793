#include "end_point_grid_p.h"

#include <algorithm>
#include <cmath>

namespace joining {

namespace {

// The searched reach exceeds the tolerance by this factor, so that rounding
// loses no match.
constexpr double kReachMargin = 1.01;
constexpr double kCellReaches = 4.0;
// Cells no narrower than this share of the extent keep cell numbers small.
constexpr double kExtentShare = 1e-9;
constexpr std::size_t kFewestCells = 16;

// A table at most half full once `ends` points are stored in cells of their own.
std::size_t CellsFor(std::size_t ends)
{
    std::size_t cells = kFewestCells;
    while (cells < 2 * ends)
        cells *= 2;
    return cells;
}

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

} // namespace

EndPointGrid::EndPointGrid(float tolerance, double extent, std::size_t ends) : cells_(CellsFor(ends))
{
    entries_.reserve(ends);
    reach_ = static_cast<double>(tolerance) * kReachMargin;
    cell_ = std::max({kCellReaches * reach_, extent * kExtentShare, 1e-30});
    // An infinite tolerance matches any two points: one cell holds them all.
    oneCell_ = !std::isfinite(cell_);
}

bool EndPointGrid::CellOf(qm::PointF p, std::int32_t& x, std::int32_t& y) const
{
    if (oneCell_) {
        x = y = 0;
        return true;
    }
    // A point with an infinite or undefined coordinate matches nothing
    // within a finite tolerance.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    x = static_cast<std::int32_t>(std::floor(p.x / cell_));
    y = static_cast<std::int32_t>(std::floor(p.y / cell_));
    return true;
}

bool EndPointGrid::InCell(qm::PointF p, CellId cell) const
{
    std::int32_t x = 0, y = 0;
    return CellOf(p, x, y) && x == cell.x && y == cell.y;
}

void EndPointGrid::CellRange(float v, std::int32_t& lo, std::int32_t& hi) const
{
    lo = static_cast<std::int32_t>(std::floor((v - reach_) / cell_));
    hi = static_cast<std::int32_t>(std::floor((v + reach_) / cell_));
}

std::size_t EndPointGrid::Slot(qm::COLORREF color, std::int32_t x, std::int32_t y) const
{
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                              static_cast<std::uint32_t>(y);
    const std::size_t mask = cells_.size() - 1;
    std::size_t s = static_cast<std::size_t>(Mix(key ^ Mix(color))) & mask;
    while (cells_[s].head != kUnused && !(cells_[s].color == color && cells_[s].x == x && cells_[s].y == y))
        s = (s + 1) & mask;
    return s;
}

void EndPointGrid::Grow()
{
    std::vector<Cell> old(cells_.size() * 2);
    old.swap(cells_);
    for (const Cell& c : old)
        if (c.head != kUnused)
            cells_[Slot(c.color, c.x, c.y)] = c;
}

void EndPointGrid::Insert(std::uint32_t shape, qm::COLORREF color, qm::PointF p)
{
    std::int32_t x = 0, y = 0;
    if (!CellOf(p, x, y))
        return;
    if (2 * (used_ + 1) > cells_.size())
        Grow();
    Cell& cell = cells_[Slot(color, x, y)];
    if (cell.head == kUnused) {
        cell.head = -1;
        cell.color = color;
        cell.x = x;
        cell.y = y;
        ++used_;
    }
    entries_.push_back({shape, cell.head});
    cell.head = static_cast<std::int32_t>(entries_.size() - 1);
}

} // namespace joining
