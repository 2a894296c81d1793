// The controller's coils and holding registers, and its answers to the
// standard Modbus functions 1, 3, 5, 6, 15 and 16 (fields big-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim_frame.h"

namespace sim {

bool is_standard_function(std::uint8_t function);

// The whole length of the standard request at the start of buffered (which
// begins with address and function), or 0 while too few bytes are in.
std::size_t standard_request_length(std::span<const std::uint8_t> buffered);

class RegisterTables {
public:
    static constexpr std::size_t kCoils = 4096;
    static constexpr std::size_t kRegisters = 1024;

    RegisterTables() : coils_(kCoils, false), registers_(kRegisters, 0) {}

    // The reply frame to a checked standard request: the echo or data, an
    // exception 2 for addresses outside the tables, an exception 3 for a
    // malformed request (which is also a violation).
    Bytes answer(const Request& request, std::vector<std::string>& violations);

    bool coil(std::size_t at) const { return coils_.at(at); }
    void set_coil(std::size_t at, bool on) { coils_.at(at) = on; }
    std::uint16_t value(std::size_t at) const { return registers_.at(at); }
    void set_value(std::size_t at, std::uint16_t v) { registers_.at(at) = v; }

private:
    Bytes read_coils(std::size_t start, std::size_t count) const;
    Bytes read_registers(std::size_t start, std::size_t count) const;

    std::vector<bool> coils_;
    std::vector<std::uint16_t> registers_;
};

} // namespace sim
