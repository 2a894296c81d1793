// CRC-16 of Modbus RTU and the checksum rule of the link's frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zentrac {

// Reflected polynomial 0xA001, initial value 0xFFFF, table-driven.
std::uint16_t ModbusCrc16(std::span<const std::uint8_t> bytes);

// The checksum a frame carries over its first n bytes: the CRC, or 0xFFFF
// when n exceeds 128.
std::uint16_t FrameChecksum(std::span<const std::uint8_t> covered);

// Writes the checksum of frame[0, n) at n and n + 1, low byte first.
// frame must hold n + 2 bytes.
void AppendModbusCrc(std::span<std::uint8_t> frame, std::size_t n);

} // namespace zentrac
