// Bit operations on 1-bit and 8-bit image rows, shared by the main program's
// image shape and the engraving library.
#pragma once

#include <cstdint>

#include "tressle/engrave_image.h"

namespace tressle {

// The value with bit number `bit` (0 least significant .. 7 most significant)
// set when `set` is non-zero, else cleared; 0 for a bit number outside 0..7.
std::uint8_t SetByteBit(std::uint8_t value, int bit, int set);

// Inverts the first widthPx pixels of every row: 1-bit pixels flip, 8-bit
// pixels v become 255 - v; the fill bytes at the end of each row stay. Rows
// are heightPx rows of rowBytes bytes. Returns false and changes nothing when
// the info does not describe a buffer of imageBytes bytes of 1- or 8-bit rows.
bool InvertImageBits(const EngraveImageInfo& info, std::uint8_t* pixels);

} // namespace tressle
