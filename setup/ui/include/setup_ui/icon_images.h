// The images of an icon file as PNGs, for the desktop's icon folders.
#pragma once

#include "setup/setup_environment.h"

#include <string>
#include <vector>

namespace qm::setup {

// Every square image of the file, largest first; empty when it cannot be read.
std::vector<IconImage> IconImages(const std::string& path);

} // namespace qm::setup
