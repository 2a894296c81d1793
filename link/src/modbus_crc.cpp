/*
 * Computes the checksum of a frame one byte at a time from a 256-entry table built at compile
 * time, and stores it behind the covered bytes.
 */
#include "modbus_crc.h"

#include <array>

#include "engine_codes.h"

namespace zentrac {
namespace {

constexpr std::array<std::uint16_t, 256> make_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t v = static_cast<std::uint16_t>(i);
        // Each entry is the effect of shifting one byte through the polynomial, low bit first;
        // entry 1 becomes 0xC0C1. This lets ModbusCrc16 replace eight bit steps with one lookup.
        for (int bit = 0; bit < 8; ++bit)
            v = (v & 1u) ? static_cast<std::uint16_t>((v >> 1) ^ 0xA001u) : static_cast<std::uint16_t>(v >> 1);
        table[i] = v;
    }
    return table;
}

constexpr auto kTable = make_table();

} // namespace

std::uint16_t ModbusCrc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ b) & 0xFFu]);
    return crc;
}

std::uint16_t FrameChecksum(std::span<const std::uint8_t> covered)
{
    return covered.size() > kCrcLimit ? std::uint16_t{0xFFFF} : ModbusCrc16(covered);
}

void AppendModbusCrc(std::span<std::uint8_t> frame, std::size_t n)
{
    std::uint16_t crc = FrameChecksum(frame.first(n));
    frame[n] = static_cast<std::uint8_t>(crc & 0xFFu);
    frame[n + 1] = static_cast<std::uint8_t>(crc >> 8);
}

} // namespace zentrac
