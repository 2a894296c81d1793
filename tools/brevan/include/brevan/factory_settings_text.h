// The built-in factory settings text: key=value lines ended by CR LF, with
// numbers written without the locale (a decimal point always).
#pragma once

#include <string>

namespace qm::brevan {

std::string DefaultFactorySettingsText();

} // namespace qm::brevan
