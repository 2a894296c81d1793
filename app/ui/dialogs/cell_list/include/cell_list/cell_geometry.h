// The rectangles of a cell's parts, in list coordinates (right and bottom
// exclusive). "Exact" is the drawn part; otherwise the whole area in front.
#pragma once

#include "cell_list/list_cell_info.h"

#include <cstdint>
#include <optional>

namespace qm {

struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct ImageListSize {
    int count = 0;
    int width = 16;
    int height = 16;
};

std::optional<CellRect> CheckBoxRect(const CListCellInfo& info, const CellRect& cell, bool exact);
std::optional<CellRect> ImageRect(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images, bool exact);
CellRect TextRect(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images);
std::optional<CellRect> ProgressRect(const CListCellInfo& info, const CellRect& text, bool inner);
// Width of the filled part, computed in 64 bits.
std::int64_t ProgressFillWidth(int barWidth, int position, int maximum);

// The hit on a cell at (x, y).
ListCellHit HitCell(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images, int x, int y);

} // namespace qm
