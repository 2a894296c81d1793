/*
 * Flips the pixels of 1-bit and 8-bit images in place and sets single bits in a byte, leaving the
 * padding after each row's pixels unchanged.
 */
#include "tressle/image_bits.h"

#include <cstddef>
#include <cstdint>

namespace tressle {
namespace {

bool RowsFit(const EngraveImageInfo& info) {
    if (info.widthPx <= 0 || info.heightPx <= 0 || info.rowBytes <= 0) return false;
    if (info.bitsPerPixel != 1 && info.bitsPerPixel != 8) return false;
    // Bytes the pixels of a row take, rounded up: 10 pixels at 1 bit need (10 + 7) / 8 = 2. The
    // 64-bit sums keep large sizes from overflowing.
    const std::int64_t used = (static_cast<std::int64_t>(info.widthPx) * info.bitsPerPixel + 7) / 8;
    return used <= info.rowBytes &&
           static_cast<std::int64_t>(info.rowBytes) * info.heightPx <= static_cast<std::int64_t>(info.imageBytes);
}

void InvertOneBitRow(std::uint8_t* row, std::int32_t width) {
    const std::int32_t whole = width / 8;
    for (std::int32_t i = 0; i < whole; ++i) row[i] = static_cast<std::uint8_t>(~row[i]);
    const int rest = width % 8;
    // Flips only the top rest bits: for rest 3, 0xFF00 >> 3 is 0x1FE0, whose low byte 0xE0 covers
    // the three leftmost pixels.
    if (rest != 0) row[whole] = static_cast<std::uint8_t>(row[whole] ^ (0xFF00u >> rest));
}

} // namespace

std::uint8_t SetByteBit(std::uint8_t value, int bit, int set) {
    // An index out of range gives 0, not the value unchanged.
    if (bit < 0 || bit > 7) return 0;
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    return static_cast<std::uint8_t>(set != 0 ? value | mask : value & ~mask);
}

bool InvertImageBits(const EngraveImageInfo& info, std::uint8_t* pixels) {
    if (pixels == nullptr || !RowsFit(info)) return false;
    for (std::int32_t r = 0; r < info.heightPx; ++r) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(info.rowBytes);
        if (info.bitsPerPixel == 1) {
            InvertOneBitRow(row, info.widthPx);
        } else {
            for (std::int32_t i = 0; i < info.widthPx; ++i) row[i] = static_cast<std::uint8_t>(255 - row[i]);
        }
    }
    return true;
}

} // namespace tressle
