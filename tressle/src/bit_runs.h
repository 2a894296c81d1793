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
// pixels of the row, left to right. Whole bytes and words of one value are
// skipped at once.
void FindSetRuns(const std::uint8_t* row, std::int32_t width, std::vector<PixelRun>& runs);

} // namespace tressle
