// PackVectorLines: the 1109 message of a vector move of several axes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "controller_link.h"

namespace zentrac {

inline constexpr std::uint16_t kCmdVectorLines = 1109;
inline constexpr std::uint8_t kMaxVectorAxis = 15;
inline constexpr std::size_t kMaxVectorPoints = 255;

// Checks the axes: each at most 15 and given once. The mask has bit n set
// for axis n; false for a bad list.
bool VectorAxisMask(std::span<const std::uint8_t> axes, std::uint16_t& mask);

// True when the values fit on the wire (finite, within the float range).
bool VectorValuesFit(std::span<const double> values);

// One 1109 message: mode, point count, axis mask, one speed per point, then
// per point one float per axis in ascending axis order. coordinates holds
// the points one after another, the axes of a point in the order of axes.
// 0 points send nothing; bad axes, 256 points or more, a message of 4093
// bytes or more, null arrays or values that do not fit give 2.
int PackVectorLines(ControllerLink& link, std::span<const std::uint8_t> axes, std::size_t points,
                    const double* coordinates, const double* speeds, std::uint8_t mode);

} // namespace zentrac
