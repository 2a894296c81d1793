// Writing a whole file so that it is either complete or absent: the bytes go
// to a temporary file beside the target, which replaces the target by rename
// once every write, the flush and the close have succeeded. On any failure
// the temporary file is removed and an existing target is left as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class ReplaceFileStatus {
    Ok,
    CannotCreate, // the temporary file could not be created beside the target
    WriteFailed,  // a write, the flush, the close or the rename failed
};

ReplaceFileStatus ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);
