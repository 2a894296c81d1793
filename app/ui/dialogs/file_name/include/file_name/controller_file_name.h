// Names of work programs in the controller: what the controller accepts
// from this program, and the name a local work file is stored under.
#pragma once

#include <string>
#include <string_view>

namespace qm::ui {

inline constexpr std::size_t kControllerNameBytes = 8;

// Not empty, at most 8 bytes, no control character, '/' or '\'.
bool IsControllerFileName(std::string_view bytes);

// The file's own name (no folder) with a ".las" end removed (any case),
// ASCII letters lower-cased, cut to 8 bytes without splitting a UTF-8
// character. The caller asks for a name when the result fails
// IsControllerFileName.
std::string ControllerNameForFile(std::string_view path);

} // namespace qm::ui
