// Whole-file reading and atomic replacement of files.
#pragma once

#include <string>
#include <string_view>

namespace qm {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file into out. Missing: the file does not exist (out is
// empty). Failed: it exists but could not be read completely.
ReadStatus ReadFileBytes(const std::string& path, std::string& out);

// Replaces the file at path with data: the bytes go to a temporary file beside
// it, every write is checked and synced, and only then is the temporary file
// renamed over the target. On failure the old file is left as it was and no
// temporary file remains. An existing file keeps its permission bits.
bool WriteFileAtomically(const std::string& path, std::string_view data);

} // namespace qm
