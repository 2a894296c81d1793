/*
 * Cuts a byte stream into checked requests and builds the frames that go back. Received bytes pile
 * up in the assembler's buffer, and each call of next() takes out at most one frame, or drops
 * bytes that cannot be one, so callers repeat it until it needs more. In the other direction a
 * message body is built first, then wrapped with address, function and checksum; both directions
 * share the same checksum rule.
 */
#include "sim_frame.h"

#include <cstdio>

#include "sim_registers.h"

namespace sim {
namespace {

std::uint16_t get16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void put16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_checksum(Bytes& frame)
{
    const std::uint16_t c = checksum(frame);
    put16(frame, c);
}

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The bit shifted out decides the XOR, so it is saved before the shift.
            const bool low = (crc & 1u) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (low)
                crc ^= 0xA001;
        }
    }
    return crc;
}

std::uint16_t checksum(std::span<const std::uint8_t> covered)
{
    return covered.size() > 128 ? std::uint16_t{0xFFFF} : crc16(covered);
}

void RequestAssembler::append(std::span<const std::uint8_t> bytes)
{
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

RequestAssembler::Result RequestAssembler::next(Request& out, std::string& violation)
{
    char text[160];
    if (buffer_.empty())
        return Result::NeedMore;
    if (buffer_[0] != kAddress) {
        std::snprintf(text, sizeof text, "stray byte %02X where a frame must start", buffer_[0]);
        violation = text;
        // Drops one byte only, so a frame starting right behind it is still found; three stray
        // bytes give three violations.
        buffer_.erase(buffer_.begin());
        return Result::Violation;
    }
    if (buffer_.size() < 2)
        return Result::NeedMore;
    const bool standard = is_standard_function(buffer_[1]);
    if (buffer_[1] != kCommandFunction && !standard) {
        std::snprintf(text, sizeof text, "function %u sent by the PC", buffer_[1]);
        violation = text;
        // Where this frame ends is unknown, so everything buffered goes, including any requests
        // behind it.
        buffer_.clear();
        return Result::Violation;
    }
    std::size_t total = 0;
    if (standard) {
        total = standard_request_length(buffer_);
        if (total == 0)
            return Result::NeedMore;
    } else {
        if (buffer_.size() < 4)
            return Result::NeedMore;
        const std::size_t length = get16(buffer_, 2);
        // The length counts its own two bytes, the code and the sequence, hence at least 6.
        // Address, function and checksum come on top, so a 6 makes a 10-byte frame.
        if (length < 6 || length > 4092) {
            std::snprintf(text, sizeof text, "message length field %zu outside 6..4092", length);
            violation = text;
            buffer_.clear();
            return Result::Violation;
        }
        total = length + 4;
    }
    if (buffer_.size() < total)
        return Result::NeedMore;
    Bytes frame;
    if (buffer_.size() == total) {
        frame.swap(buffer_);
    } else {
        frame.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    }
    // The frame has already left the buffer, so after a mismatch the next call starts at the byte
    // behind it.
    const std::uint16_t want = checksum(std::span(frame).first(total - 2));
    const std::uint16_t got = get16(frame, total - 2);
    if (want != got) {
        std::snprintf(text, sizeof text, "checksum %04X where %04X belongs (%zu bytes covered)", got, want,
                      total - 2);
        violation = text;
        return Result::Violation;
    }
    out.function = frame[1];
    if (standard) {
        // length, code and sequence stay as the caller passed them, so out should be a fresh
        // Request.
        out.payload.assign(frame.begin() + 2, frame.end() - 2);
        out.raw = std::move(frame);
        return Result::Request;
    }
    const std::size_t length = total - 4;
    out.length = static_cast<std::uint16_t>(length);
    out.code = get16(frame, 4);
    out.sequence = get16(frame, 6);
    // With length 10 the frame has 14 bytes: the payload is bytes 8 to 11 and the checksum 12 and
    // 13.
    out.payload.assign(frame.begin() + 8, frame.begin() + static_cast<std::ptrdiff_t>(length + 2));
    out.raw = std::move(frame);
    return Result::Request;
}

Bytes encode_frame(std::uint8_t function, std::span<const std::uint8_t> body)
{
    Bytes frame;
    frame.reserve(body.size() + 4);
    frame.push_back(kAddress);
    frame.push_back(function);
    frame.insert(frame.end(), body.begin(), body.end());
    put_checksum(frame);
    return frame;
}

Bytes reply_body(std::uint16_t code, std::uint16_t sequence, std::int32_t status,
                 std::span<const std::uint8_t> data)
{
    Bytes body;
    body.reserve(10 + data.size());
    // Counts itself: 10 is length, code and sequence at 2 bytes each plus 4 of status.
    put16(body, static_cast<std::uint16_t>(10 + data.size()));
    put16(body, code);
    put16(body, sequence);
    const auto s = static_cast<std::uint32_t>(status);
    put16(body, static_cast<std::uint16_t>(s & 0xFFFF));
    put16(body, static_cast<std::uint16_t>(s >> 16));
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

Bytes encode_reply(std::uint16_t code, std::uint16_t sequence, std::int32_t status,
                   std::span<const std::uint8_t> data)
{
    return encode_frame(kCommandFunction, reply_body(code, sequence, status, data));
}

// Needs a frame that still ends in its two old checksum bytes; these are cut off first so that
// they aren't covered.
void reseal(Bytes& frame)
{
    frame.resize(frame.size() - 2);
    put_checksum(frame);
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    char b[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += b;
    }
    return out;
}

// Skips anything that is not a hex digit, even inside a pair, and drops a last single digit: "08
// 4" gives one byte, 08. A "0x" prefix would add its 0 as a digit.
Bytes from_hex(const std::string& text)
{
    Bytes out;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                       : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0)
            continue;
        value = (value << 4) | static_cast<unsigned>(d);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

} // namespace sim
