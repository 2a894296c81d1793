// Finiteness of point runs.
#pragma once

#include "path2d/geometry.h"

#include <bit>
#include <cstdint>
#include <span>

namespace qm::detail {

// A float is finite unless its exponent bits are all set. With no early way
// out, the compiler takes the loop several points at a time.
inline bool AllFinite(std::span<const PointF> pts)
{
    constexpr std::uint32_t exponent = 0x7f800000;
    std::uint32_t infinite = 0;
    for (PointF p : pts)
        infinite |= static_cast<std::uint32_t>((std::bit_cast<std::uint32_t>(p.x) & exponent) == exponent) |
                    static_cast<std::uint32_t>((std::bit_cast<std::uint32_t>(p.y) & exponent) == exponent);
    return infinite == 0;
}

} // namespace qm::detail
