/*
 * Turns one call into one request and reply with the controller, and hands back a link error code.
 * A request is built from a command code and a payload written by a small lambda, goes through
 * ExecuteCommand, and yields either an early error or the mapped controller status. Queries then
 * take a single field or the whole data block from the reply, and only after that status is
 * LINK_OK. Nothing is kept between calls, since each one has its own message and reply buffers.
 */
#include "message_builders.h"

#include <cstring>

#include "command_message.h"
#include "engine_codes.h"

namespace zentrac {
namespace {

constexpr std::size_t kMaxTextCommand = 4088;

// Builds and runs a message; reply holds the reply on success.
template <typename Fill>
int run(ControllerLink& link, std::uint16_t code, ReplyMessage& reply, Fill fill)
{
    // The payload has to be complete before finish(), and a false result ends the call before the
    // link is used.
    CommandMessage message(code);
    fill(message.payload());
    if (!message.finish())
        return LINK_ERR_BAD_ARGUMENT;
    return ExecuteCommand(link, message.bytes(), reply);
}

int run_plain(ControllerLink& link, std::uint16_t code, ReplyMessage& reply)
{
    return run(link, code, reply, [](qm::ByteWriter&) {});
}

// The first data field of a reply, through the checked reader.
template <typename T, typename Read>
int take(const ReplyMessage& reply, T& out, Read read)
{
    // T follows the caller's output and read is the matching ReplyReader member, so the field
    // width is fixed at the call site. The value goes through a local, which leaves out untouched
    // when the reply is too short.
    ReplyReader reader(reply.view());
    T value{};
    if (!(reader.*read)(kReplyHeader, value))
        return LINK_ERR_NO_TRANSPORT;
    out = value;
    return LINK_OK;
}

int copy_data(const ReplyMessage& reply, void* buffer, std::size_t capacity, std::size_t* length)
{
    std::span<const std::uint8_t> data = ReplyReader(reply.view()).data();
    // Tested before any copying, so a buffer that is too small receives no partial data and
    // *length keeps its old value.
    if (capacity < data.size())
        return LINK_ERR_BUFFER_TOO_SMALL;
    // An empty reply may come with a null buffer, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    if (length != nullptr)
        *length = data.size();
    return LINK_OK;
}

} // namespace

int ExecuteCommand(ControllerLink& link, std::span<const std::uint8_t> message, ReplyMessage& reply)
{
    // A failed exchange returns its own code unchanged, and the reply's status is read only after
    // a successful one. Callers therefore see link errors and controller errors through the same
    // return value.
    int rc = link.exchange(message, reply);
    if (rc != LINK_OK)
        return rc;
    return MapReplyStatus(ReplyReader(reply.view()).status());
}

int SendCommand(ControllerLink& link, std::uint16_t code)
{
    ReplyMessage reply;
    return run_plain(link, code, reply);
}

int SendByteCommand(ControllerLink& link, std::uint16_t code, std::uint8_t value)
{
    ReplyMessage reply;
    return run(link, code, reply, [&](qm::ByteWriter& w) { w.u8(value); });
}

int SendIntCommand(ControllerLink& link, std::uint16_t code, std::int32_t value)
{
    ReplyMessage reply;
    return run(link, code, reply, [&](qm::ByteWriter& w) { w.i32(value); });
}

int SendFloatCommand(ControllerLink& link, std::uint16_t code, float value)
{
    ReplyMessage reply;
    return run(link, code, reply, [&](qm::ByteWriter& w) { w.f32(value); });
}

int SendBytesCommand(ControllerLink& link, std::uint16_t code, const void* bytes, std::size_t n)
{
    // A null pointer is accepted when n is 0, which sends a message with an empty payload.
    if (n > kMaxPayload || (n > 0 && bytes == nullptr))
        return LINK_ERR_BAD_ARGUMENT;
    ReplyMessage reply;
    return run(link, code, reply, [&](qm::ByteWriter& w) { w.bytes(bytes, n); });
}

int QueryByte(ControllerLink& link, std::uint16_t code, std::uint8_t& out)
{
    ReplyMessage reply;
    int rc = run_plain(link, code, reply);
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::u8_at);
}

int QueryShort(ControllerLink& link, std::uint16_t code, std::uint16_t& out)
{
    ReplyMessage reply;
    int rc = run_plain(link, code, reply);
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::u16_at);
}

int QueryInt(ControllerLink& link, std::uint16_t code, std::int32_t& out)
{
    ReplyMessage reply;
    int rc = run_plain(link, code, reply);
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::i32_at);
}

int QueryFloat(ControllerLink& link, std::uint16_t code, float& out)
{
    ReplyMessage reply;
    int rc = run_plain(link, code, reply);
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::f32_at);
}

int QueryAxisByte(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::uint8_t& out)
{
    ReplyMessage reply;
    int rc = run(link, code, reply, [&](qm::ByteWriter& w) { w.u8(axis); });
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::u8_at);
}

int QueryAxisShort(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::uint16_t& out)
{
    ReplyMessage reply;
    int rc = run(link, code, reply, [&](qm::ByteWriter& w) { w.u8(axis); });
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::u16_at);
}

int QueryAxisInt(ControllerLink& link, std::uint16_t code, std::uint8_t axis, std::int32_t& out)
{
    ReplyMessage reply;
    int rc = run(link, code, reply, [&](qm::ByteWriter& w) { w.u8(axis); });
    return rc != LINK_OK ? rc : take(reply, out, &ReplyReader::i32_at);
}

int QueryBytes(ControllerLink& link, std::uint16_t code, void* buffer, std::size_t capacity,
               std::size_t* length)
{
    // Refused before the exchange, so the controller never sees the command. Null with capacity 0
    // goes on: it succeeds for a reply without data, while a reply with 5 data bytes ends in
    // LINK_ERR_BUFFER_TOO_SMALL.
    if (buffer == nullptr && capacity != 0)
        return LINK_ERR_BAD_ARGUMENT;
    ReplyMessage reply;
    int rc = run_plain(link, code, reply);
    return rc != LINK_OK ? rc : copy_data(reply, buffer, capacity, length);
}

int SendTextCommand(ControllerLink& link, std::uint16_t code, const void* bytes, std::size_t n,
                    void* buffer, std::size_t capacity, std::size_t* length)
{
    if (n > kMaxTextCommand || (n > 0 && bytes == nullptr) || (buffer == nullptr && capacity != 0))
        return LINK_ERR_BAD_ARGUMENT;
    ReplyMessage reply;
    int rc = run(link, code, reply, [&](qm::ByteWriter& w) { w.bytes(bytes, n); });
    if (rc != LINK_OK)
        return rc;
    // Zero capacity means the caller does not want the data, so it is no error here, unlike in
    // QueryBytes. A reply with 12 data bytes gives LINK_OK and a length of 12.
    if (capacity == 0) {
        if (length != nullptr)
            *length = ReplyReader(reply.view()).data().size();
        return LINK_OK;
    }
    // The controller has already accepted the command at this point. After
    // LINK_ERR_BUFFER_TOO_SMALL, calling again with a larger buffer sends the command a second
    // time.
    return copy_data(reply, buffer, capacity, length);
}

} // namespace zentrac
