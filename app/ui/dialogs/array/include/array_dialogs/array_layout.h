// The arithmetic of the array dialogs, free of the toolkit: the total size
// of an array, where the array-output block puts the drawing on the work
// table, and how many copies fit onto a sheet of material.
#pragma once

#include "path2d/geometry.h"

#include <optional>

namespace qm {

// Limits of the typed values: counts of the array output, rows and columns
// of the array copy (in magnitude), and offsets in both dialogs.
inline constexpr int kMaxArrayCount = 1000;
inline constexpr double kMaxArrayOffset = 100000.0;
// Outline copies the array-copy preview draws; beyond them the block only.
inline constexpr long long kMaxPreviewCopies = 100000;

// |offset + size| x (count - 1) + size: the size of count copies.
double ArrayTotalSize(int count, double offset, double size);

struct ArrayLayoutInput {
    RectF bounds; // of the whole drawing
    int countX = 1;
    int countY = 1;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double tableWidth = 0.0;  // RangeX
    double tableHeight = 0.0; // RangeY
};

struct ArrayLayout {
    double totalWidth = 0.0;
    double totalHeight = 0.0;
    bool moves = false; // only when a count is above 1
    float dx = 0.0f;
    float dy = 0.0f;
};

// Centres the array block on the table, (tableWidth / 2, -tableHeight / 2),
// and moves the drawing to the block's first copy: its left and high-y
// edges, or the right or low-y edge when an offset is more negative than
// the drawing is wide or high.
ArrayLayout ApplyArrayLayout(const ArrayLayoutInput& in);

// The count of copies of size `drawing` with `offset` that fit onto
// `material`; empty when the material is no larger than the drawing or the
// pitch is not positive. Held to the count limit.
std::optional<int> FitArrayCount(double material, double drawing, double offset);

} // namespace qm
