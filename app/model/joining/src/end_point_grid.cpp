#include "end_point_grid_p.h"

#include <algorithm>
#include <cmath>

namespace joining {

namespace {

// Cells wider than the tolerance by this factor keep matching points in
// neighbouring cells despite rounding in the division.
constexpr double kCellMargin = 1.01;
// Cells no narrower than this share of the extent keep cell numbers small.
constexpr double kExtentShare = 1e-9;

} // namespace

EndPointGrid::EndPointGrid(float tolerance, double extent)
{
    const double tol = tolerance;
    cell_ = std::max({tol * kCellMargin, extent * kExtentShare, 1e-30});
    // An infinite tolerance matches any two points: one cell holds them all.
    oneCell_ = !std::isfinite(cell_);
}

std::size_t EndPointGrid::KeyHash::operator()(const Key& k) const
{
    std::uint64_t h = k.color;
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.y);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool EndPointGrid::CellOf(qm::PointF p, std::int64_t& x, std::int64_t& y) const
{
    if (oneCell_) {
        x = y = 0;
        return true;
    }
    // A point with an infinite or undefined coordinate matches nothing
    // within a finite tolerance.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    x = static_cast<std::int64_t>(std::floor(p.x / cell_));
    y = static_cast<std::int64_t>(std::floor(p.y / cell_));
    return true;
}

void EndPointGrid::Insert(std::uint32_t shape, qm::COLORREF color, qm::PointF p)
{
    std::int64_t x = 0, y = 0;
    if (CellOf(p, x, y))
        cells_[{color, x, y}].push_back(shape);
}

void EndPointGrid::Erase(std::uint32_t shape, qm::COLORREF color, qm::PointF p)
{
    std::int64_t x = 0, y = 0;
    if (!CellOf(p, x, y))
        return;
    const auto it = cells_.find({color, x, y});
    if (it == cells_.end())
        return;
    std::vector<std::uint32_t>& v = it->second;
    const auto at = std::find(v.begin(), v.end(), shape);
    if (at == v.end())
        return;
    *at = v.back();
    v.pop_back();
    if (v.empty())
        cells_.erase(it);
}

void EndPointGrid::ForEachNear(qm::COLORREF color, qm::PointF p,
                               const std::function<void(std::uint32_t)>& visit) const
{
    std::int64_t x = 0, y = 0;
    if (!CellOf(p, x, y))
        return;
    const int reach = oneCell_ ? 0 : 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const auto it = cells_.find({color, x + dx, y + dy});
            if (it == cells_.end())
                continue;
            for (std::uint32_t s : it->second)
                visit(s);
        }
}

} // namespace joining
