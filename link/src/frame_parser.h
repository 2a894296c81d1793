// Byte-wise parser of the frames the controller sends.
//
// It collects one frame at a time: address, function, then as many bytes as
// the function (or the frame's own length field) implies, then the checksum.
// Every byte yields a step: more bytes needed, a complete checked frame, or a
// dropped frame with its reason. After a complete or dropped frame the parser
// waits for an address byte again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine_codes.h"

namespace zentrac {

enum class DropReason : std::uint8_t {
    Address,      // a byte other than the slave address where a frame must start
    Function,     // a function code the link does not know
    Length,       // function 70/71 length field announcing more than 4096 bytes
    ShortMessage, // function 70/71 length field below the 6-byte message header
    Overlong,     // more bytes than the declared length
    Checksum,     // CRC (or the 0xFFFF marker of long frames) does not match
    Unmatched,    // a checked frame that is not the reply being waited for
    Gap,          // a partial frame abandoned after a pause of 1000 ms or more
};
inline constexpr std::size_t kDropReasonCount = 8;

// The engine code that stands for a drop reason (0 where there is none).
int EngineCodeFor(DropReason reason);

class FrameParser {
public:
    enum class Event : std::uint8_t { More, Frame, Dropped };
    struct Step {
        Event event = Event::More;
        DropReason reason = DropReason::Address;
    };

    Step push(std::uint8_t byte);
    // Copies the leading bytes that push() would only collect (the middle
    // of a frame whose length is known, short of its last byte) in one go:
    // how many it took, 0 when the next byte needs push().
    std::size_t collect(std::span<const std::uint8_t> bytes);
    void reset();
    // True while part of a frame has been collected.
    bool in_frame() const { return pos_ != 0; }
    // The last complete frame, valid after a Frame step until the next push.
    std::span<const std::uint8_t> frame() const { return {buf_.data(), frame_size_}; }

private:
    Step finish();
    Step drop(DropReason reason);
    bool determine_length();

    std::array<std::uint8_t, kMaxFrame> buf_{};
    std::size_t pos_ = 0;
    std::size_t expected_ = 0;
    std::size_t frame_size_ = 0;
    DropReason pending_drop_ = DropReason::Length;
};

} // namespace zentrac
