// Graded scan lines: a row of levels cut into pieces whose level changes by
// the same amount from pixel to pixel.
#pragma once

#include <cstdint>

#include "scan_segments.h"

namespace tressle {

// Appends the pieces of one row of width levels at height y, left to right,
// in pixel units: run flag 1, start and end levels. A piece starting at the
// row's last pixel becomes a one-pixel piece.
void ScanGradedRowForward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out);

// The same from the last pixel towards the first, each piece right to left.
void ScanGradedRowBackward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out);

} // namespace tressle
