/*
 * Lays out a cell from left to right: check box, image, then text, with the progress bar inside
 * the text area. Each part starts where the inexact rectangle of the part before it ends, so a
 * change to CheckBoxRect or ImageRect also moves the text. HitCell uses the exact rectangles
 * instead, so a click in the margin around a part does not count.
 */
#include "cell_list/cell_geometry.h"

#include <algorithm>

namespace qm {

std::optional<CellRect> CheckBoxRect(const CListCellInfo& info, const CellRect& cell, bool exact)
{
    if (!info.hasCheckBox)
        return std::nullopt;
    const int h = cell.Height();
    CellRect box = cell;
    if (info.centreCheckBox) {
        const int centre = (cell.left + cell.right) / 2;
        // The box is as wide as the cell is high. Rounding the right half up keeps odd heights
        // whole: a height of 19 gives 9 + 10.
        box.left = centre - h / 2;
        box.right = centre + (h + 1) / 2;
    } else {
        box.right = cell.left + h;
    }
    if (!exact)
        box.left = cell.left;
    return box;
}

std::optional<CellRect> ImageRect(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images, bool exact)
{
    if (info.image < 0 || !info.hasImageList || info.image >= images.count)
        return std::nullopt;
    CellRect area = cell;
    // The inexact box is wanted here for its right edge; without a box a one-pixel margin is left.
    if (const std::optional<CellRect> box = CheckBoxRect(info, cell, false))
        area.left = box->right;
    else
        area.left += 1;
    if (area.Width() <= 0)
        return std::nullopt;
    const int width = std::min(area.Width(), images.width);
    const int height = area.Height() < images.height - 1 ? area.Height() : images.height;
    const int top = std::max(area.top, (area.top + area.bottom) / 2 - images.height / 2);
    const int left = info.centreImage ? (area.left + area.right) / 2 - images.width / 2 : area.left;
    // The width is not cut to the cell, so the text's left edge stays put however narrow the
    // column is.
    if (!exact)
        return CellRect{area.left, area.top, area.left + images.width, area.bottom};
    return CellRect{left, top, left + width, top + height};
}

CellRect TextRect(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images)
{
    CellRect text = cell;
    if (const std::optional<CellRect> image = ImageRect(info, cell, images, false))
        text.left = image->right;
    else if (const std::optional<CellRect> box = CheckBoxRect(info, cell, false))
        text.left = box->right;
    return text;
}

std::optional<CellRect> ProgressRect(const CListCellInfo& info, const CellRect& text, bool inner)
{
    if (info.progressMaximum <= 0)
        return std::nullopt;
    CellRect bar{text.left + 1, text.top + 1, text.right - 2, text.bottom - 1};
    // The inner bar leaves two pixels on each side for the edge, if one is drawn.
    if (inner && info.progressEdge != 0)
        bar = CellRect{bar.left + 2, bar.top + 2, bar.right - 2, bar.bottom - 2};
    return bar;
}

std::int64_t ProgressFillWidth(int barWidth, int position, int maximum)
{
    if (maximum <= 0)
        return 0;
    // Widening before the multiplication prevents overflow; a negative position gives 0.
    if (position < maximum)
        return std::max<std::int64_t>(0, std::int64_t{barWidth} * position / maximum);
    return barWidth;
}

ListCellHit HitCell(const CListCellInfo& info, const CellRect& cell, const ImageListSize& images, int x, int y)
{
    ListCellHit hit;
    hit.item = info.item;
    hit.subItem = info.subItem;
    if (const std::optional<CellRect> box = CheckBoxRect(info, cell, true))
        hit.onCheckBox = box->Contains(x, y);
    if (const std::optional<CellRect> image = ImageRect(info, cell, images, true))
        hit.onImage = image->Contains(x, y);
    return hit;
}

} // namespace qm
