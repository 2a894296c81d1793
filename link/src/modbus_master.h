// The standard Modbus functions as a master: read and write coils (1, 5,
// 15) and holding registers (3, 6, 16). A request is sent once; results are
// engine codes. A count of 0 sends nothing and succeeds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modbus_engine.h"

namespace zentrac {

// What one frame can carry (the standard limits of Modbus).
inline constexpr std::size_t kMaxReadCoils = 2000;
inline constexpr std::size_t kMaxWriteCoils = 1968;
inline constexpr std::size_t kMaxReadRegisters = 125;
inline constexpr std::size_t kMaxWriteRegisters = 123;

// bits: (count + 7) / 8 bytes, bit 0 of the first byte is the start coil;
// the bits beyond the last coil come back cleared.
int MasterReadCoils(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, std::uint8_t* bits,
                    int timeout_ms);
// One coil goes as function 5 with the value of bit 0 of the first byte.
int MasterWriteCoils(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, const std::uint8_t* bits,
                     int timeout_ms);
// values in host order.
int MasterReadRegisters(ModbusEngine& engine, std::uint16_t start, std::uint16_t count, std::uint16_t* values,
                        int timeout_ms);
// One register goes as function 6.
int MasterWriteRegisters(ModbusEngine& engine, std::uint16_t start, std::uint16_t count,
                         const std::uint16_t* values, int timeout_ms);

} // namespace zentrac
