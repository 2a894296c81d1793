// The suite's folder of per-user configuration files.
#pragma once

#include <string>

namespace qm {

// "$XDG_CONFIG_HOME/quillmark/", or "$HOME/.config/quillmark/" when that
// variable is unset or empty (or not an absolute path), with a trailing '/';
// empty when neither gives a folder.
std::string UserConfigFolder();

// Creates the folder and its missing parents; the last one gets mode 0700.
// True when it exists as a folder afterwards.
bool MakePrivateFolder(const std::string& folder);

} // namespace qm
