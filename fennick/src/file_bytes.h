// Reads a whole regular file into memory, refusing files above a size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fennick {

// Largest drawing file the library reads.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// False when the file cannot be opened, is not a regular file, is larger than
// limit or cannot be read whole; out is then empty.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out, std::size_t limit = kMaxFileBytes);

} // namespace fennick
