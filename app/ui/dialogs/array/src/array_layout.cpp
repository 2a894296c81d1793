/*
 * Works out the size of an array block, the shift that takes the drawing to the block's first copy
 * when the block is centred on the table, and how many copies a material holds.
 */
#include "array_dialogs/array_layout.h"

#include "dialog_numbers/dialog_numbers.h"

#include <cmath>

namespace qm {

double ArrayTotalSize(int count, double offset, double size)
{
    // 3 copies of 100 with an offset of 10 give 110 * 2 + 100 = 320.
    return std::fabs(offset + size) * (count - 1) + size;
}

ArrayLayout ApplyArrayLayout(const ArrayLayoutInput& in)
{
    ArrayLayout out;
    const RectF& b = in.bounds;
    out.totalWidth = ArrayTotalSize(in.countX, in.offsetX, b.width);
    out.totalHeight = ArrayTotalSize(in.countY, in.offsetY, b.height);
    out.moves = in.countX > 1 || in.countY > 1;
    if (!out.moves)
        return out;
    const float left = static_cast<float>(in.tableWidth / 2 - out.totalWidth / 2);
    const float right = left + static_cast<float>(out.totalWidth);
    // The table's y runs from 0 down to -tableHeight, so a height of 600 puts its centre at -300.
    const float lowY = static_cast<float>(-in.tableHeight / 2 - out.totalHeight / 2);
    const float highY = lowY + static_cast<float>(out.totalHeight);
    // An offset below minus the drawing's size makes the pitch negative, so the first copy sits at
    // the opposite edge of the block.
    out.dx = in.offsetX < -b.width ? right - (b.x + b.width) : left - b.x;
    out.dy = in.offsetY < -b.height ? lowY - b.y : highY - (b.y + b.height);
    return out;
}

std::optional<int> FitArrayCount(double material, double drawing, double offset)
{
    const double pitch = std::fabs(offset + drawing);
    if (!(pitch > 0.0) || !(material > drawing))
        return std::nullopt;
    // For 600, 100 and 10: 500 / 110 is 4.54, so four copies fit after the first and the count is
    // 5.
    return ClampToInt(std::trunc((material - drawing) / pitch) + 1, 1, kMaxArrayCount);
}

} // namespace qm
