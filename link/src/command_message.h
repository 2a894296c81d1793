// CommandMessage building, CommandReply reading and the status mapping.
//
// Messages are built zero-filled and field by field, little-endian; the
// sequence field is left 0 for the engine to stamp. Every read of reply data
// goes through ReplyReader, which knows the reply's real length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_io.h"

namespace zentrac {

// Command codes used by the connection layer.
inline constexpr std::uint16_t kCmdKeepAlive = 0;
inline constexpr std::uint16_t kCmdGetState = 1000;
inline constexpr std::uint16_t kCmdAxisCount = 1412;

inline constexpr std::size_t kMessageHeader = 6;
inline constexpr std::size_t kReplyHeader = 10;

// A message under construction: header with its length patched at the end.
class CommandMessage {
public:
    explicit CommandMessage(std::uint16_t code);
    qm::ByteWriter& payload() { return writer_; }
    // Patches the length field; false when the message exceeds 4092 bytes.
    bool finish();
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    qm::ByteWriter writer_;
};

// Reads a CommandReply. Fields beyond the reply's length are refused.
class ReplyReader {
public:
    explicit ReplyReader(std::span<const std::uint8_t> reply) : reply_(reply) {}

    bool has_header() const { return reply_.size() >= kReplyHeader; }
    std::int32_t status() const;
    std::span<const std::uint8_t> data() const;

    // Reads a data field at an offset of the reply; false when it does not fit.
    bool u8_at(std::size_t offset, std::uint8_t& out) const;
    bool u16_at(std::size_t offset, std::uint16_t& out) const;
    bool i32_at(std::size_t offset, std::int32_t& out) const;
    bool f32_at(std::size_t offset, float& out) const;

private:
    qm::ByteReader at(std::size_t offset, std::size_t width) const;

    std::span<const std::uint8_t> reply_;
};

// Controller status to LinkError: 0 -> 0, 13 -> 13, 17 and 10100 -> 15,
// 23 -> 16, 24 -> 17, any other n -> 100000 + n. A sum that overflows an
// int or would read as success becomes LINK_ERR_UNKNOWN_STATUS.
int MapReplyStatus(std::int32_t status);

} // namespace zentrac
