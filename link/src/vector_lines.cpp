/*
 * Turns the caller's points into one message, checking everything before SendFields is called so
 * that a refused move sends nothing. The axis list goes out only as a bit mask, which does not
 * carry the caller's order; each point's coordinates are therefore rearranged to ascending axis.
 */
#include "vector_lines.h"

#include <algorithm>
#include <array>

#include "engine_codes.h"
#include "machine_fields.h"

namespace zentrac {

bool VectorAxisMask(std::span<const std::uint8_t> axes, std::uint16_t& mask)
{
    std::uint16_t bits = 0;
    for (std::uint8_t axis : axes) {
        if (axis > kMaxVectorAxis)
            return false;
        const auto bit = static_cast<std::uint16_t>(1u << axis);
        if ((bits & bit) != 0)
            return false;
        bits = static_cast<std::uint16_t>(bits | bit);
    }
    if (bits == 0)
        return false;
    mask = bits;
    return true;
}

bool VectorValuesFit(std::span<const double> values)
{
    float f = 0;
    return std::all_of(values.begin(), values.end(), [&](double v) { return ToWireFloat(v, f); });
}

int PackVectorLines(ControllerLink& link, std::span<const std::uint8_t> axes, std::size_t points,
                    const double* coordinates, const double* speeds, std::uint8_t mode)
{
    std::uint16_t mask = 0;
    if (!VectorAxisMask(axes, mask))
        return LINK_ERR_BAD_ARGUMENT;
    // Tested after the axes, so a bad axis list is refused even with 0 points, while null arrays
    // pass.
    if (points == 0)
        return LINK_OK;
    if (points > kMaxVectorPoints || coordinates == nullptr || speeds == nullptr)
        return LINK_ERR_BAD_ARGUMENT;
    // Two axes and three points take 4 + 12 + 24 = 40 bytes after the header.
    const std::size_t length = kMessageHeader + 4 + 4 * points + 4 * points * axes.size();
    if (length > kMaxMessage)
        return LINK_ERR_BAD_ARGUMENT;
    if (!VectorValuesFit({speeds, points}) || !VectorValuesFit({coordinates, points * axes.size()}))
        return LINK_ERR_BAD_ARGUMENT;

    // Where each axis of a point sits in the caller's order, by ascending axis.
    std::array<std::size_t, kMaxVectorAxis + 1> order{};
    // For axes {3, 0, 1} order becomes {1, 2, 0}: the mask is 0x000B and each point is sent as its
    // second, third, then first value.
    for (std::size_t i = 0; i < axes.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(axes.size()),
              [&](std::size_t a, std::size_t b) { return axes[a] < axes[b]; });

    return SendFields(link, kCmdVectorLines, [&](qm::ByteWriter& w) {
        w.u8(mode);
        w.u8(static_cast<std::uint8_t>(points));
        w.u16(mask);
        for (std::size_t p = 0; p < points; ++p)
            w.f32(static_cast<float>(speeds[p]));
        for (std::size_t p = 0; p < points; ++p)
            for (std::size_t i = 0; i < axes.size(); ++i)
                w.f32(static_cast<float>(coordinates[p * axes.size() + order[i]]));
    });
}

} // namespace zentrac
