/*
 * Serves the standard Modbus functions from in-memory coil and register tables. A request passes
 * through answer(), which checks the body length, decodes two big-endian fields, checks the count
 * or value and then the address range, and only after that reads or writes a table. A refused
 * request therefore changes nothing. The range checks there are what permit the unchecked indexing
 * in the read helpers and write loops.
 */
#include "sim_registers.h"

#include <cstdio>

namespace sim {
namespace {

constexpr std::uint8_t kReadCoils = 1;
constexpr std::uint8_t kReadRegisters = 3;
constexpr std::uint8_t kWriteCoil = 5;
constexpr std::uint8_t kWriteRegister = 6;
constexpr std::uint8_t kWriteCoils = 15;
constexpr std::uint8_t kWriteRegisters = 16;

constexpr std::uint8_t kIllegalAddress = 2;
constexpr std::uint8_t kIllegalValue = 3;

// Reads without a bounds check, so at + 1 must lie inside b. The result is a size_t, so a sum such
// as 65535 + 2000 in the range checks does not wrap at 16 bits.
std::size_t be16(std::span<const std::uint8_t> b, std::size_t at)
{
    return (std::size_t{b[at]} << 8) | b[at + 1];
}

void put_be16(Bytes& b, std::size_t v)
{
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// Sets the top bit of the function, so a refused function 3 is answered as 131 with the code as
// its one body byte.
Bytes exception(std::uint8_t function, std::uint8_t code)
{
    const Bytes body{code};
    return encode_frame(static_cast<std::uint8_t>(function + 128), body);
}

} // namespace

bool is_standard_function(std::uint8_t function)
{
    return function == kReadCoils || function == kReadRegisters || function == kWriteCoil ||
           function == kWriteRegister || function == kWriteCoils || function == kWriteRegisters;
}

// The fixed requests take 8 bytes: address, function, two 16-bit fields and a two-byte checksum.
// The multiple writes add a byte count at index 6 and that many data bytes, so 10 coils in 2 data
// bytes make 11. A function outside the standard set also yields 8, so test it with
// is_standard_function.
std::size_t standard_request_length(std::span<const std::uint8_t> buffered)
{
    if (buffered.size() < 2)
        return 0;
    if (buffered[1] != kWriteCoils && buffered[1] != kWriteRegisters)
        return 8;
    return buffered.size() < 7 ? 0 : 9 + std::size_t{buffered[6]};
}

Bytes RegisterTables::answer(const Request& request, std::vector<std::string>& violations)
{
    const std::uint8_t fn = request.function;
    const std::span<const std::uint8_t> body = request.payload;
    char text[160];
    auto malformed = [&](const char* what) {
        std::snprintf(text, sizeof text, "function %u: %s", fn, what);
        violations.emplace_back(text);
        return exception(fn, kIllegalValue);
    };
    // The multiple writes need a fifth byte because their checks read the byte count in body[4].
    const bool multiple = fn == kWriteCoils || fn == kWriteRegisters;
    if (body.size() < (multiple ? 5u : 4u))
        return malformed("body too short");
    const std::size_t start = be16(body, 0);
    const std::size_t second = be16(body, 2); // count, or the value of a single write
    switch (fn) {
    case kReadCoils:
        if (second < 1 || second > 2000)
            return malformed("coil count outside 1..2000");
        if (start + second > kCoils)
            return exception(fn, kIllegalAddress);
        return read_coils(start, second);
    case kReadRegisters:
        if (second < 1 || second > 125)
            return malformed("register count outside 1..125");
        if (start + second > kRegisters)
            return exception(fn, kIllegalAddress);
        return read_registers(start, second);
    case kWriteCoil:
        if (second != 0xFF00 && second != 0x0000)
            return malformed("coil value neither FF00 nor 0000");
        if (start >= kCoils)
            return exception(fn, kIllegalAddress);
        coils_[start] = second == 0xFF00;
        return encode_frame(fn, body);
    case kWriteRegister:
        if (start >= kRegisters)
            return exception(fn, kIllegalAddress);
        registers_[start] = static_cast<std::uint16_t>(second);
        return encode_frame(fn, body);
    case kWriteCoils:
        // Ten coils need (10 + 7) / 8 = 2 data bytes and a body of 7. The limit of 1968 coils
        // gives 246 bytes, which fits the one-byte count.
        if (second < 2 || second > 1968 || body[4] != (second + 7) / 8 || body.size() != std::size_t{5} + body[4])
            return malformed("coil count, byte count and data disagree (or one coil)");
        if (start + second > kCoils)
            return exception(fn, kIllegalAddress);
        // Coils are packed lowest bit first: coil 9 of the request is bit 1 of body[6].
        for (std::size_t i = 0; i < second; ++i)
            coils_[start + i] = ((body[5 + i / 8] >> (i % 8)) & 1u) != 0;
        return encode_frame(fn, body.first(4));
    case kWriteRegisters:
        if (second < 2 || second > 123 || body[4] != 2 * second || body.size() != std::size_t{5} + body[4])
            return malformed("register count, byte count and data disagree (or one register)");
        if (start + second > kRegisters)
            return exception(fn, kIllegalAddress);
        for (std::size_t i = 0; i < second; ++i)
            registers_[start + i] = static_cast<std::uint16_t>(be16(body, 5 + 2 * i));
        return encode_frame(fn, body.first(4));
    default:
        return malformed("not a standard function");
    }
}

// The caller has checked the range. At most 2000 coils give 250 bytes, so the count fits its byte,
// and the zero fill leaves the unused high bits of the last byte clear.
Bytes RegisterTables::read_coils(std::size_t start, std::size_t count) const
{
    Bytes body{static_cast<std::uint8_t>((count + 7) / 8)};
    body.resize(1 + body[0], 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (coils_[start + i])
            body[1 + i / 8] = static_cast<std::uint8_t>(body[1 + i / 8] | (1u << (i % 8)));
    }
    return encode_frame(kReadCoils, body);
}

Bytes RegisterTables::read_registers(std::size_t start, std::size_t count) const
{
    Bytes body{static_cast<std::uint8_t>(2 * count)};
    for (std::size_t i = 0; i < count; ++i)
        put_be16(body, registers_[start + i]);
    return encode_frame(kReadRegisters, body);
}

} // namespace sim
