#include "bit_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tressle {
namespace {

// Eight bytes from byte on as one word, the first pixel in the top bit;
// bytes at or past `bytes` read as zero.
std::uint64_t LoadWord(const std::uint8_t* row, std::int32_t byte, std::int32_t bytes) {
    std::uint64_t word = 0;
    if (byte + 8 <= bytes) {
        std::memcpy(&word, row + byte, sizeof word);
    } else {
        std::uint8_t tail[8] = {};
        std::memcpy(tail, row + byte, static_cast<std::size_t>(bytes - byte));
        std::memcpy(&word, tail, sizeof word);
    }
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

// First column at or after pos whose pixel is set (set) or clear (!set), or
// width when there is none. Pixels past width may read either way; the
// result is capped at width.
std::int32_t NextPixel(const std::uint8_t* row, std::int32_t pos, std::int32_t width, bool set) {
    const std::int32_t bytes = (width + 7) >> 3;
    while (pos < width) {
        const std::int32_t byte = pos >> 3;
        std::uint64_t word = LoadWord(row, byte, bytes);
        if (!set) word = ~word;
        word &= ~std::uint64_t{0} >> (pos & 7);
        if (word != 0) return std::min(width, byte * 8 + std::countl_zero(word));
        pos = (byte + 8) * 8;
    }
    return width;
}

} // namespace

void FindSetRuns(const std::uint8_t* row, std::int32_t width, std::vector<PixelRun>& runs) {
    runs.clear();
    std::int32_t pos = 0;
    while (pos < width) {
        const std::int32_t begin = NextPixel(row, pos, width, true);
        if (begin >= width) break;
        const std::int32_t end = NextPixel(row, begin, width, false);
        runs.push_back({begin, end});
        pos = end;
    }
}

bool AnySetPixel(const std::uint8_t* row, std::int32_t width) {
    return width > 0 && NextPixel(row, 0, width, true) < width;
}

} // namespace tressle
