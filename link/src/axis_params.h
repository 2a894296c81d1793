// The two generic messages of the motion parameters, command 1 (read) and
// command 6 (write): parameter and axis as 16-bit fields, the value as 4
// bytes.
#pragma once

#include <array>
#include <cstdint>

#include "controller_link.h"

namespace zentrac {

using ParamBytes = std::array<std::uint8_t, 4>;

// The first 4 reply data bytes into out; a shorter reply gives 1, out untouched.
int ReadAxisParam(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, ParamBytes& out);
int WriteAxisParam(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, const ParamBytes& value);

// The value, or -1 when the read fails.
std::int32_t ReadAxisParamInt(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis);
// The first value byte, or 0xFF when the read fails.
std::uint8_t ReadAxisParamByte(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis);
int WriteAxisParamInt(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, std::int32_t value);
// The byte and three zero bytes.
int WriteAxisParamByte(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, std::uint8_t value);

} // namespace zentrac
