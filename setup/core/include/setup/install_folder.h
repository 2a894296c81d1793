// The install folder: its default, the text the user typed, and the folders
// Setup refuses to install into.
#pragma once

#include "setup/setup_environment.h"

#include <optional>
#include <string>

namespace qm::setup {

// The folder the default install folder sits in, with a trailing '/':
// $XDG_DATA_HOME for a user, <root>/opt as root.
std::string DefaultBaseFolder(const SetupEnvironment& env);

// The folder part taken from a version name: the name when it is one plain
// path component, else empty (the base folder alone is shown).
std::string FolderComponent(const std::string& versionName);

// The typed text as an absolute folder with a trailing '/': blanks around it
// dropped, a leading "~/" taken as the home folder. Empty when the text is
// not an absolute path or holds a control character.
std::string NormalizeInstallFolder(const std::string& text, const std::string& home);

// Why Setup must not install into the folder (normalised, with its trailing
// '/'), or nothing when it may. setupFolder is the folder Setup runs from.
std::optional<std::string> RefuseInstallFolder(const std::string& folder, const std::string& setupFolder,
                                               const SetupEnvironment& env);

inline constexpr const char* kManifestName = ".install-manifest";

} // namespace qm::setup
