// The shapes most Motion_ exports share: one exchange of a builder under
// the handle guard, with the family's result conventions (code, value,
// flag, byte; 0 on failure unless a failure value is given).
#pragma once

#include <cstdint>

#include "export_guard.h"
#include "machine_fields.h"
#include "message_builders.h"

namespace zentrac::motion {

// code: an axis or byte as the whole payload.
inline int ByteCode(ControllerHandle h, std::uint16_t code, std::uint8_t axis)
{
    return WithLink(h, [&](ControllerLink& link) { return SendByteCommand(link, code, axis); });
}

// code: a 32-bit value at 6 and an axis or byte at 10.
inline int ValueByteCode(ControllerHandle h, std::uint16_t code, std::uint8_t axis, std::int32_t value)
{
    return WithLink(h, [&](ControllerLink& link) {
        return SendFields(link, code, [&](qm::ByteWriter& w) {
            w.i32(value);
            w.u8(axis);
        });
    });
}

// code: two bytes at 6 and 7.
inline int TwoBytesCode(ControllerHandle h, std::uint16_t code, std::uint8_t first, std::uint8_t second)
{
    return WithLink(h, [&](ControllerLink& link) {
        return SendFields(link, code, [&](qm::ByteWriter& w) {
            w.u8(first);
            w.u8(second);
        });
    });
}

// value: the 32-bit reply to an axis.
inline std::int32_t AxisValue(ControllerHandle h, std::uint16_t code, std::uint8_t axis)
{
    return QueryWithLink<std::int32_t>(h, 0, [&](ControllerLink& link, std::int32_t& v) {
        return QueryAxisInt(link, code, axis, v);
    });
}

// byte: the reply byte to an axis, failure when the exchange fails.
inline std::uint8_t AxisByte(ControllerHandle h, std::uint16_t code, std::uint8_t axis, std::uint8_t failure = 0)
{
    return QueryWithLink<std::uint8_t>(h, failure, [&](ControllerLink& link, std::uint8_t& v) {
        return QueryAxisByte(link, code, axis, v);
    });
}

// flag: 1 when the reply byte to an axis is non-zero.
inline std::uint8_t AxisFlag(ControllerHandle h, std::uint16_t code, std::uint8_t axis)
{
    return AxisByte(h, code, axis) != 0 ? 1 : 0;
}

} // namespace zentrac::motion
