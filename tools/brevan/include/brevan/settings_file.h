// Settings files of Brevan: read whole (the file is opened for reading and
// writing, so a read-only file is refused), and saved through a temporary
// file in the same folder that replaces the old one only when complete.
#pragma once

#include <string>

namespace qm::brevan {

// False when the file cannot be opened for reading and writing or read.
bool ReadSettingsFile(const std::string& path, std::string& bytes);

// False on any failure; the old file, if any, is then left as it was and no
// temporary file remains.
bool SaveSettingsFile(const std::string& path, const std::string& bytes);

} // namespace qm::brevan
