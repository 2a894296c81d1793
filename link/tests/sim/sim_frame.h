// The simulated controller's own frame codec: it reassembles the requests
// the link sends from a byte stream, checks each strictly, and encodes the
// controller's replies. It shares no code with the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kAddress = 8;
inline constexpr std::uint8_t kCommandFunction = 70;
inline constexpr std::uint8_t kEventFunction = 71;

// Modbus CRC-16, computed bit by bit.
std::uint16_t crc16(std::span<const std::uint8_t> bytes);
// The checksum of a frame: the CRC up to 128 covered bytes, else 0xFFFF.
std::uint16_t checksum(std::span<const std::uint8_t> covered);

// A request as received: function 70, or one of the standard functions.
struct Request {
    Bytes raw;              // the whole frame
    std::uint8_t function = kCommandFunction;
    std::uint16_t length = 0;
    std::uint16_t code = 0;
    std::uint16_t sequence = 0;
    Bytes payload;          // message bytes from offset 6; the body of a standard request
};

// Reassembles requests from a stream. Anything that is not a well-formed
// function-70 or standard-function frame is a violation; the assembler then
// resynchronises.
class RequestAssembler {
public:
    enum class Result { NeedMore, Request, Violation };

    void append(std::span<const std::uint8_t> bytes);
    Result next(Request& out, std::string& violation);
    std::size_t pending() const { return buffer_.size(); }
    void clear() { buffer_.clear(); }

private:
    Bytes buffer_;
};

// address, function, body and the checksum.
Bytes encode_frame(std::uint8_t function, std::span<const std::uint8_t> body);
// The body of a reply or event message: length, code, sequence, status, data.
Bytes reply_body(std::uint16_t code, std::uint16_t sequence, std::int32_t status,
                 std::span<const std::uint8_t> data);
// A complete function-70 reply frame.
Bytes encode_reply(std::uint16_t code, std::uint16_t sequence, std::int32_t status,
                   std::span<const std::uint8_t> data);
// Rewrites the checksum of a frame after its bytes were changed.
void reseal(Bytes& frame);

std::string hex(std::span<const std::uint8_t> bytes);
Bytes from_hex(const std::string& text);

} // namespace sim
