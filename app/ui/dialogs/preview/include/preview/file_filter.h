// The open dialog's filter text: "description|pattern;pattern|...||" as
// name filters "description (pattern pattern)".
#pragma once

#include <string>
#include <vector>

namespace qm {

std::vector<std::string> ConvertFileFilter(const std::string& filter);

} // namespace qm
