#include "bit_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tressle {
namespace {

// First column at or after pos whose pixel is set (wanted = 0xFF) or clear
// (wanted = 0x00), or width when there is none.
std::int32_t NextPixel(const std::uint8_t* row, std::int32_t pos, std::int32_t width, std::uint8_t wanted) {
    const std::uint8_t flip = static_cast<std::uint8_t>(~wanted);
    const std::uint64_t skipWord = wanted == 0xFF ? 0 : ~std::uint64_t{0};
    while (pos < width) {
        std::int32_t byte = pos >> 3;
        const auto v = static_cast<std::uint8_t>((row[byte] ^ flip) & (0xFFu >> (pos & 7)));
        if (v != 0) return std::min(width, byte * 8 + std::countl_zero(v));
        ++byte;
        const std::int32_t lastByte = (width - 1) >> 3;
        while (byte + 8 <= lastByte) {
            std::uint64_t word;
            std::memcpy(&word, row + byte, sizeof word);
            if (word != skipWord) break;
            byte += 8;
        }
        pos = byte * 8;
    }
    return width;
}

} // namespace

void FindSetRuns(const std::uint8_t* row, std::int32_t width, std::vector<PixelRun>& runs) {
    runs.clear();
    std::int32_t pos = 0;
    while (pos < width) {
        const std::int32_t begin = NextPixel(row, pos, width, 0xFF);
        if (begin >= width) break;
        const std::int32_t end = NextPixel(row, begin, width, 0x00);
        runs.push_back({begin, end});
        pos = end;
    }
}

} // namespace tressle
