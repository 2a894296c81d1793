// Whole-file reading and atomic replacement of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class ReadStatus { Ok, Missing, Failed };

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Reads the whole regular file into out. Missing: the file does not exist.
// Failed: it is not a regular file, holds more than limit bytes or could not
// be read completely. Out is empty unless the status is Ok. A FIFO or a
// device fails at once, without waiting for a writer.
ReadStatus ReadFileBytes(const std::string& path, std::string& out, std::size_t limit = kNoSizeLimit);
ReadStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                         std::size_t limit = kNoSizeLimit);

// Replaces the file at path with data: the bytes go to a temporary file beside
// it, every write is checked and synced, and only then is the temporary file
// renamed over the target. On failure the old file is left as it was and no
// temporary file remains. An existing file keeps its permission bits.
// Temporary files "<path>.<pid>.<n>.tmp" that a save killed before its rename
// left behind are removed first, once their process is gone.
bool WriteFileAtomically(const std::string& path, std::string_view data);

} // namespace qm
