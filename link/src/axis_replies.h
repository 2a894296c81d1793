// Readers of per-axis replies: the position readers, whose reply holds one
// 32-bit value per axis, and the 13 state bytes of an axis.
#pragma once

#include <cstdint>

#include "controller_link.h"
#include "zentrac/zentrac.h"

namespace zentrac {

inline constexpr std::uint8_t kAllAxes = 255;
inline constexpr std::uint8_t kVectorAxis = 254;

// Sends code (with the axis as its payload when send_axis) and takes the
// value at the axis's place, or for axis 255 the link's axis count of
// values, into out. A reply that does not hold them gives 1, out untouched.
int ReadAxisFloats(ControllerLink& link, std::uint16_t code, bool send_axis, std::uint8_t axis, double* out);
int ReadAxisInts(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::int32_t* out);

// 1130: the axis asked for and its 13 state bytes; a shorter reply gives 1.
int ReadAxisStates(ControllerLink& link, std::uint8_t axis, AxisStateRecord& out);

} // namespace zentrac
