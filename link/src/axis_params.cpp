/*
 * Reads and writes one controller parameter of one axis as a 4-byte value. The integer and byte
 * helpers convert between a number and those bytes and leave the messages to ReadAxisParam and
 * WriteAxisParam. The read helpers fold every error code into one fallback number, while the
 * writers pass the link's code on.
 */
#include "axis_params.h"

#include "machine_fields.h"

namespace zentrac {
namespace {

constexpr std::uint16_t kCmdReadParam = 1;
constexpr std::uint16_t kCmdWriteParam = 6;

} // namespace

int ReadAxisParam(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, ParamBytes& out)
{
    ReplyMessage reply;
    const int rc = ExecuteFields(link, kCmdReadParam, reply, [&](qm::ByteWriter& w) {
        w.u16(parameter);
        w.u16(axis);
    });
    if (rc != LINK_OK)
        return rc;
    qm::ByteReader r(ReplyReader(reply.view()).data());
    // Filled apart from out, so a reply with fewer than 4 data bytes leaves the caller's bytes as
    // they were.
    ParamBytes value{};
    if (!r.bytes(value.data(), value.size()))
        return LINK_ERR_NO_TRANSPORT;
    out = value;
    return LINK_OK;
}

int WriteAxisParam(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, const ParamBytes& value)
{
    return SendFields(link, kCmdWriteParam, [&](qm::ByteWriter& w) {
        w.u16(parameter);
        w.u16(axis);
        w.bytes(value.data(), value.size());
    });
}

std::int32_t ReadAxisParamInt(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis)
{
    ParamBytes value{};
    if (ReadAxisParam(link, parameter, axis, value) != LINK_OK)
        return -1;
    qm::ByteReader r(value);
    return r.i32();
}

std::uint8_t ReadAxisParamByte(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis)
{
    ParamBytes value{};
    if (ReadAxisParam(link, parameter, axis, value) != LINK_OK)
        return 0xFF;
    return value[0];
}

int WriteAxisParamInt(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, std::int32_t value)
{
    // The shifts work on the unsigned bits, lowest byte first: 1000 (0x3E8) becomes E8 03 00 00
    // and -2 becomes FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    const ParamBytes bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                           static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    return WriteAxisParam(link, parameter, axis, bytes);
}

int WriteAxisParamByte(ControllerLink& link, std::uint16_t parameter, std::uint16_t axis, std::uint8_t value)
{
    return WriteAxisParam(link, parameter, axis, ParamBytes{value, 0, 0, 0});
}

} // namespace zentrac
