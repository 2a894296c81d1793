/*
 * Builds one frame at a time in buf_, where pos_ counts the bytes held and expected_ is the full
 * length, or 0 while unknown. push() takes the address and function, determine_length() works out
 * the length where the function alone doesn't fix it, and finish() tests the checksum. collect()
 * is a shortcut for the middle bytes and never completes a frame.
 */
#include "frame_parser.h"

#include <algorithm>
#include <cstring>

#include "modbus_crc.h"

namespace zentrac {

int EngineCodeFor(DropReason reason)
{
    switch (reason) {
    case DropReason::Address:
    case DropReason::Checksum:
        return kEngineBadFrame;
    case DropReason::Length:
        return kEngineBadLength;
    case DropReason::Overlong:
        return kEngineOverlong;
    case DropReason::Function:
    case DropReason::ShortMessage:
    case DropReason::Unmatched:
    case DropReason::Gap:
        break;
    }
    return 0;
}

void FrameParser::reset()
{
    pos_ = 0;
    expected_ = 0;
}

FrameParser::Step FrameParser::drop(DropReason reason)
{
    reset();
    return {Event::Dropped, reason};
}

FrameParser::Step FrameParser::push(std::uint8_t byte)
{
    if (pos_ == 0) {
        if (byte != kSlaveAddress)
            return {Event::Dropped, DropReason::Address};
        expected_ = 0;
        buf_[0] = byte;
        pos_ = 1;
        return {};
    }
    if (pos_ == 1) {
        // Replies to Modbus write functions have a fixed size: address, function, two 16-bit
        // fields and the CRC make 8 bytes. Exception replies, with the top bit of the function
        // set, have 5. Other known functions leave expected_ at 0 until their length field
        // arrives.
        if (byte == 5 || byte == 6 || byte == 15 || byte == 16)
            expected_ = 8;
        else if (byte > 128)
            expected_ = 5;
        else if (!((byte >= 1 && byte <= 4) || byte == kFunctionCommand ||
                   byte == kFunctionControllerMessage))
            return drop(DropReason::Function);
        buf_[1] = byte;
        pos_ = 2;
        return {};
    }
    buf_[pos_] = byte;
    const std::size_t n = ++pos_;
    if (n == expected_)
        return finish();
    if (expected_ != 0)
        return expected_ > n ? Step{} : drop(DropReason::Overlong);
    if (!determine_length())
        return drop(pending_drop_);
    // A length that ends at this very byte completes the frame.
    return n == expected_ ? finish() : Step{};
}

std::size_t FrameParser::collect(std::span<const std::uint8_t> bytes)
{
    if (pos_ < 2 || expected_ == 0 || pos_ + 1 >= expected_)
        return 0;
    // Holds back the final byte so that push() runs the checksum. With expected_ 105 and pos_ 4,
    // at most 100 bytes are taken.
    const std::size_t n = std::min(bytes.size(), expected_ - 1 - pos_);
    std::memcpy(buf_.data() + pos_, bytes.data(), n);
    pos_ += n;
    return n;
}

// Sets the expected length once enough bytes are in; false when the length
// field is unacceptable (pending_drop_ tells why).
bool FrameParser::determine_length()
{
    const std::uint8_t function = buf_[1];
    if (function >= 1 && function <= 4) {
        // The byte count excludes address, function, the count itself and the two checksum bytes,
        // hence the 5: a count of 4 gives a 9-byte frame.
        if (pos_ >= 3)
            expected_ = std::size_t{buf_[2]} + 5;
        return true;
    }
    if (pos_ < 4)
        return true;
    // Low byte first: 0x10 then 0x01 means 272, so expected_ becomes 276.
    const std::size_t length = std::size_t{buf_[2]} | (std::size_t{buf_[3]} << 8);
    if (length + 4 > kMaxFrame) {
        pending_drop_ = DropReason::Length;
        return false;
    }
    if (length < 6) {
        pending_drop_ = DropReason::ShortMessage;
        return false;
    }
    expected_ = length + 4;
    return true;
}

FrameParser::Step FrameParser::finish()
{
    // Saved because reset() clears pos_. The bytes stay in buf_, so frame() can still show them.
    const std::size_t n = pos_;
    const std::uint16_t want = FrameChecksum(std::span<const std::uint8_t>(buf_.data(), n - 2));
    const std::uint16_t got = static_cast<std::uint16_t>(buf_[n - 2] | (buf_[n - 1] << 8));
    reset();
    if (want != got)
        return {Event::Dropped, DropReason::Checksum};
    frame_size_ = n;
    // The reason is only a filler here; it has meaning for Dropped steps alone.
    return {Event::Frame, DropReason::Address};
}

} // namespace zentrac
