// Hex helpers for frame tables in the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim_frame.h"

namespace ztest {

inline std::vector<std::uint8_t> bytes(const std::string& hex) { return sim::from_hex(hex); }
inline std::string hex(std::span<const std::uint8_t> b) { return sim::hex(b); }

} // namespace ztest
