// The message by which a second instance hands a job list to the running
// one over the local socket: "KPX1", a little-endian uint32 n (1 to 4096),
// n bytes of the absolute path in the file-name encoding and one 0 byte.
// The receiver answers one byte: 1 when the list was accepted and queued,
// 0 when it was refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kHandOverMaxPath = 4096;
inline constexpr std::uintmax_t kHandOverMaxFile = 1024 * 1024;
inline constexpr std::uint8_t kHandOverAccepted = 1;
inline constexpr std::uint8_t kHandOverRefused = 0;

// Empty when the path is empty or longer than kHandOverMaxPath bytes.
std::vector<std::uint8_t> EncodeHandOver(std::string_view path);

enum class HandOverParse {
    Incomplete, // more bytes may still come
    Bad,        // not a hand-over message
    Complete,   // `path` holds the path
};

// `used` gets the message's length when complete.
HandOverParse ParseHandOver(std::span<const std::uint8_t> bytes, std::string& path, std::size_t& used);

// The receiver's checks: an absolute path whose name ends in "kpx" in any
// case, naming a regular file of at most kHandOverMaxFile bytes.
bool AcceptableJobListPath(const std::string& path);
