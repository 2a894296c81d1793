// Little-endian fields of request payloads and reply data, bounds-checked:
// a field beyond the bytes reads as 0.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "sim_frame.h"

namespace sim {

inline std::uint16_t le16(const Bytes& b, std::size_t at)
{
    // Both bytes must be there: in a 4-byte buffer, at = 3 gives 0, not the one byte left.
    return at + 2 <= b.size() ? static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}

inline std::uint32_t le32(const Bytes& b, std::size_t at)
{
    if (at + 4 > b.size())
        return 0;
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline float le_float(const Bytes& b, std::size_t at)
{
    return std::bit_cast<float>(le32(b, at));
}

inline void add16(Bytes& b, std::uint32_t v)
{
    // Keeps the low 16 bits of v, low byte first: 0x1234 goes out as 34 12.
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void add32(Bytes& b, std::uint32_t v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}

inline void add_float(Bytes& b, float v)
{
    add32(b, std::bit_cast<std::uint32_t>(v));
}

} // namespace sim
