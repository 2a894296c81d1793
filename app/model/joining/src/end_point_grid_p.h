// A hash grid of the end points of the shapes open for joining, keyed by
// colour and cell. Cells are four times the tolerance wide (and a little
// more), so the points that can match a point lie in at most two cells on
// each axis. Entries that no longer hold are dropped when a search meets
// them: the caller tells which.
#pragma once

#include "path2d/geometry.h"
#include "platform/win_types.h"

#include <cstdint>
#include <vector>

namespace joining {

class EndPointGrid {
public:
    // `extent`: the largest absolute coordinate that will be stored; `ends`:
    // about how many points will be.
    EndPointGrid(float tolerance, double extent, std::size_t ends);

    void Insert(std::uint32_t shape, qm::COLORREF color, qm::PointF p);
    // Calls `visit(shape, cell)` for every shape stored at a point of `color`
    // near `p` (a shape may come more than once); an entry for which it
    // returns false is dropped.
    template <typename Visit>
    void ForEachNear(qm::COLORREF color, qm::PointF p, Visit visit);

    struct CellId {
        std::int32_t x;
        std::int32_t y;
    };
    // True when `p` lies in `cell`.
    bool InCell(qm::PointF p, CellId cell) const;

private:
    struct Cell {
        qm::COLORREF color = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t head = kUnused; // first entry, or -1 for none
    };
    static constexpr std::int32_t kUnused = -2;
    struct Entry {
        std::uint32_t shape;
        std::int32_t next;
    };

    // False for points that can match nothing.
    bool CellOf(qm::PointF p, std::int32_t& x, std::int32_t& y) const;
    // The cells on one axis that points within the tolerance of v can lie in.
    void CellRange(float v, std::int32_t& lo, std::int32_t& hi) const;
    std::size_t Slot(qm::COLORREF color, std::int32_t x, std::int32_t y) const;
    void Grow();

    double reach_ = 0.0; // the tolerance with a margin for rounding
    double cell_ = 1.0;
    bool oneCell_ = false;
    std::vector<Cell> cells_; // open addressing, a power of two long
    std::size_t used_ = 0;
    std::vector<Entry> entries_;
};

template <typename Visit>
void EndPointGrid::ForEachNear(qm::COLORREF color, qm::PointF p, Visit visit)
{
    std::int32_t x0 = 0, y0 = 0;
    if (!CellOf(p, x0, y0))
        return;
    std::int32_t x1 = x0, y1 = y0;
    if (!oneCell_) {
        CellRange(p.x, x0, x1);
        CellRange(p.y, y0, y1);
    }
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x) {
            std::int32_t* link = &cells_[Slot(color, x, y)].head;
            while (*link >= 0) {
                Entry& e = entries_[static_cast<std::size_t>(*link)];
                if (visit(e.shape, CellId{x, y}))
                    link = &e.next;
                else
                    *link = e.next;
            }
        }
}

} // namespace joining
