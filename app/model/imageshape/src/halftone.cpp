// The threshold matrix of the halftone and the grey to 1-bit conversion.
#include "imageshape/image_ops.h"

#include <algorithm>
#include <cstddef>

namespace {

// Effective thresholds are kept in 1..127 so that v = 0 (v / 2 = 0) is
// always black and v = 255 (v / 2 = 127) always white.
constexpr unsigned kLowestThreshold = 1;
constexpr unsigned kHighestThreshold = 127;

struct RankedCell {
    std::int64_t distance;
    int row;
    int column;
};

// The cells nearest the centre first; equal distances in reverse row-by-row
// order (each cell is placed before the first one at the same distance).
std::vector<RankedCell> RankCells(int n)
{
    // For an even n the centre is the cell just past the middle: n = 4 measures distances from row
    // 2, column 2.
    const int h = n / 2;
    std::vector<RankedCell> cells;
    cells.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int i = n - 1; i >= 0; --i)
        for (int j = n - 1; j >= 0; --j)
            cells.push_back({static_cast<std::int64_t>(i - h) * (i - h) + static_cast<std::int64_t>(j - h) * (j - h), i, j});
    // The sort must be stable: the reverse order in which the cells were pushed settles ties, and
    // thus which cell gets which threshold.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const RankedCell& a, const RankedCell& b) { return a.distance < b.distance; });
    return cells;
}

} // namespace

HalftoneMatrix BuildHalftoneMatrix(int n)
{
    if (n < 1 || n > kMaxHalftoneCell)
        return {};
    HalftoneMatrix m;
    m.n = n;
    // Each matrix row holds two cells side by side: thresholds that rise from the centre on the
    // left, and ones that fall from the centre on the right.
    const auto width = static_cast<std::size_t>(2 * n);
    m.thresholds.assign(width * static_cast<std::size_t>(n), 0);
    const std::int64_t a = static_cast<std::int64_t>(n) * n;
    const std::vector<RankedCell> cells = RankCells(n);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const auto k = static_cast<std::int64_t>(index + 1);
        const RankedCell& c = cells[index];
        const std::size_t at = static_cast<std::size_t>(c.row) * width + static_cast<std::size_t>(c.column);
        // This is 64 * k / a rounded to nearest; the next line is 128 - 64 * (k - 1) / a, also
        // rounded. With n = 4 (a = 16) the centre cell, k = 1, gets 144 / 32 = 4 on the left and
        // 4112 / 32 = 128 on the right.
        m.thresholds[at] = static_cast<std::uint8_t>((a + 128 * k) / (2 * a));
        m.thresholds[at + static_cast<std::size_t>(n)] = static_cast<std::uint8_t>((257 * a - 128 * (k - 1)) / (2 * a));
    }
    return m;
}

// Calls rows once per image row, in ascending order; the callback must fill widthPx bytes. Set
// bits are white.
std::vector<std::uint8_t> ConvertImageTo1Bit(const GreyRowSource& rows, std::int32_t widthPx, std::int32_t heightPx,
                                             const HalftoneMatrix& matrix)
{
    if (widthPx <= 0 || heightPx <= 0 || matrix.n < 1)
        return {};
    const int n = matrix.n;
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(widthPx, 1));
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(heightPx), 0);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(widthPx));
    std::vector<unsigned> limit(static_cast<std::size_t>(2 * n)); // white when v >= limit
    for (std::int32_t i = 0; i < heightPx; ++i) {
        const int r = static_cast<int>(i % n);
        // Doubling the threshold saves halving each pixel: v / 2 >= 4 is the same test as v >= 8.
        for (int c = 0; c < 2 * n; ++c)
            limit[static_cast<std::size_t>(c)] = 2 * std::clamp(matrix.At(r, c), kLowestThreshold, kHighestThreshold);
        rows(i, grey.data());
        std::uint8_t* bits = out.data() + static_cast<std::size_t>(i) * rowBytes;
        // Each second band of n rows starts in the right half, so the two kinds of cell form a
        // checkerboard. With n = 4, rows 0 to 3 start at column 0 and rows 4 to 7 at column 4.
        int c = (i / n) % 2 != 0 ? n : 0;
        for (std::int32_t j = 0; j < widthPx; ++j) {
            // Black pixels and the fill bits need no write because the buffer starts zeroed.
            if (grey[static_cast<std::size_t>(j)] >= limit[static_cast<std::size_t>(c)])
                bits[j / 8] = static_cast<std::uint8_t>(bits[j / 8] | (0x80u >> (j % 8)));
            if (++c == 2 * n)
                c = 0;
        }
    }
    return out;
}
