// Runs of set pixels in a 1-bit row (most significant bit first).
#pragma once

#include <cstdint>
#include <vector>

namespace tressle {

// Columns begin .. end - 1.
struct PixelRun {
    std::int32_t begin;
    std::int32_t end;
};

// Replaces runs by the maximal runs of set pixels among the first width
// pixels of the row, left to right, looking at 64 pixels at a time. The
// vector keeps its storage, so one buffer serves many rows.
void FindSetRuns(const std::uint8_t* row, std::int32_t width, std::vector<PixelRun>& runs);

// Whether any of the first width pixels of the row is set.
bool AnySetPixel(const std::uint8_t* row, std::int32_t width);

} // namespace tressle
