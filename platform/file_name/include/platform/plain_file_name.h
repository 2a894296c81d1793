// Local paths for files named by a controller: a controller file name is
// taken as one plain name inside a folder the user chose, so whatever the
// controller lists can never point outside that folder.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// True for a name that is a single path component: not empty, not "." or
// "..", at most 255 bytes, without '/', '\\' or control characters.
bool IsPlainFileName(std::string_view name);

// folder + '/' + name for a plain name; false (path untouched) otherwise.
bool LocalPathForControllerFile(const std::string& folder, std::string_view name, std::string& path);

} // namespace qm
