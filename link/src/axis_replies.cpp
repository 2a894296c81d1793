/*
 * Queries the controller for per-axis data and unpacks the reply. Floats and integers share
 * read_axis_values, which has value_places pick the wanted 4-byte values and converts them into
 * the caller's array; state records use a fixed 13-byte layout. Output is written only once the
 * reply has proved long enough.
 */
#include "axis_replies.h"

#include <vector>

#include "machine_fields.h"

namespace zentrac {
namespace {

constexpr std::uint16_t kCmdAxisStates = 1130;
constexpr std::size_t kAxisStateBytes = 13;

// The reply data of code, or an error.
int query_axis_data(ControllerLink& link, std::uint16_t code, bool send_axis, std::uint8_t axis,
                    ReplyMessage& reply)
{
    return ExecuteFields(link, code, reply, [&](qm::ByteWriter& w) {
        if (send_axis)
            w.u8(axis);
    });
}

// The places of the values to copy: [first, first + count).
bool value_places(const ControllerLink& link, std::uint8_t axis, std::size_t values_held, std::size_t& first,
                  std::size_t& count)
{
    if (axis == kAllAxes) {
        first = 0;
        count = link.axis_count();
    } else {
        first = axis;
        count = 1;
    }
    // A 16-byte reply holds 4 values: axis 2 needs 2 + 1 = 3 and fits, axis 4 needs 5 and fails.
    return first + count <= values_held;
}

template <typename T, typename Convert>
int read_axis_values(ControllerLink& link, std::uint16_t code, bool send_axis, std::uint8_t axis, T* out,
                     Convert convert)
{
    if (out == nullptr)
        return LINK_ERR_BAD_ARGUMENT;
    ReplyMessage reply;
    int rc = query_axis_data(link, code, send_axis, axis, reply);
    if (rc != LINK_OK)
        return rc;
    const auto data = ReplyReader(reply.view()).data();
    std::size_t first = 0;
    std::size_t count = 0;
    if (!value_places(link, axis, data.size() / 4, first, count))
        return LINK_ERR_NO_TRANSPORT;
    // One axis is taken from its place counted from axis 0, even when the request named the axis,
    // and lands in out[0]; kAllAxes needs room for axis_count() values.
    qm::ByteReader r(data.subspan(first * 4, count * 4));
    for (std::size_t i = 0; i < count; ++i)
        out[i] = convert(r.u32());
    return LINK_OK;
}

} // namespace

int ReadAxisFloats(ControllerLink& link, std::uint16_t code, bool send_axis, std::uint8_t axis, double* out)
{
    // The bits are reinterpreted, not converted: 0x3F800000 gives 1.0.
    return read_axis_values(link, code, send_axis, axis, out,
                            [](std::uint32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); });
}

int ReadAxisInts(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::int32_t* out)
{
    // The request carries no axis; the choice is made on the reply.
    return read_axis_values(link, code, false, axis, out,
                            [](std::uint32_t bits) { return static_cast<std::int32_t>(bits); });
}

int ReadAxisStates(ControllerLink& link, std::uint8_t axis, AxisStateRecord& out)
{
    ReplyMessage reply;
    int rc = query_axis_data(link, kCmdAxisStates, true, axis, reply);
    if (rc != LINK_OK)
        return rc;
    qm::ByteReader r(ReplyReader(reply.view()).data());
    std::uint8_t states[kAxisStateBytes];
    if (!r.bytes(states, kAxisStateBytes))
        return LINK_ERR_NO_TRANSPORT;
    // The axis is the one asked for, not read from the reply. The 13 bytes split into 4 single
    // states, 2 el, 2 hand_wheel and 5 other.
    out.axis = axis;
    out.home = states[0];
    out.alarm = states[1];
    out.sd = states[2];
    out.inp = states[3];
    out.el[0] = states[4];
    out.el[1] = states[5];
    out.hand_wheel[0] = states[6];
    out.hand_wheel[1] = states[7];
    for (std::size_t i = 0; i < 5; ++i)
        out.other[i] = states[8 + i];
    return LINK_OK;
}

} // namespace zentrac
