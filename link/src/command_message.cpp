/*
 * Builds requests and reads replies by byte offset, counted from the start of the message with its
 * header included. The constructor writes the header, the caller appends fields through payload(),
 * and finish() must come last because it stores the final size. The typed reply readers share one
 * bounds check, and MapReplyStatus turns a controller status into a link code.
 */
#include "command_message.h"

#include <limits>

#include "engine_codes.h"
#include "zentrac/zentrac.h"

namespace zentrac {

CommandMessage::CommandMessage(std::uint16_t code) : writer_(bytes_)
{
    bytes_.reserve(64);
    writer_.u16(0);    // length, patched by finish()
    writer_.u16(code);
    writer_.u16(0);    // sequence, stamped when sent
}

bool CommandMessage::finish()
{
    if (bytes_.size() > kMaxMessage)
        return false;
    writer_.patch(0, bytes_.size(), 2);
    return true;
}

std::int32_t ReplyReader::status() const
{
    // A reply too short for the field leaves this 0, the same as success, so callers must check
    // has_header() first.
    std::int32_t v = 0;
    i32_at(6, v);
    return v;
}

std::span<const std::uint8_t> ReplyReader::data() const
{
    return has_header() ? reply_.subspan(kReplyHeader) : std::span<const std::uint8_t>{};
}

qm::ByteReader ReplyReader::at(std::size_t offset, std::size_t width) const
{
    // The offset is tested first so that the subtraction cannot wrap. Four bytes at 10 of a
    // 12-byte reply get an empty reader, whose read fails and leaves out untouched.
    if (offset > reply_.size() || width > reply_.size() - offset)
        return qm::ByteReader(reply_.first(0));
    return qm::ByteReader(reply_.subspan(offset, width));
}

bool ReplyReader::u8_at(std::size_t offset, std::uint8_t& out) const
{
    qm::ByteReader r = at(offset, 1);
    std::uint8_t v = r.u8();
    if (r.ok())
        out = v;
    return r.ok();
}

bool ReplyReader::u16_at(std::size_t offset, std::uint16_t& out) const
{
    qm::ByteReader r = at(offset, 2);
    std::uint16_t v = r.u16();
    if (r.ok())
        out = v;
    return r.ok();
}

bool ReplyReader::i32_at(std::size_t offset, std::int32_t& out) const
{
    qm::ByteReader r = at(offset, 4);
    std::int32_t v = r.i32();
    if (r.ok())
        out = v;
    return r.ok();
}

bool ReplyReader::f32_at(std::size_t offset, float& out) const
{
    qm::ByteReader r = at(offset, 4);
    float v = r.f32();
    if (r.ok())
        out = v;
    return r.ok();
}

int MapReplyStatus(std::int32_t status)
{
    switch (status) {
    case 0:
        return LINK_OK;
    case 13:
        return LINK_ERR_NAME_TOO_LONG;
    case 17:
    case 10100:
        return LINK_ERR_NOT_SUPPORTED;
    case 23:
        return LINK_ERR_PASSWORD;
    case 24:
        return LINK_ERR_STATUS_24;
    default:
        break;
    }
    // Summed in 64 bits so that a large status cannot overflow: 5 gives 100005, while -100000
    // would give 0 and pass for success.
    const std::int64_t mapped = std::int64_t{LINK_ERR_STATUS_BASE} + status;
    if (mapped == 0 || mapped > std::numeric_limits<std::int32_t>::max())
        return LINK_ERR_UNKNOWN_STATUS;
    return static_cast<int>(mapped);
}

} // namespace zentrac
