// The desktop's view of the installed program: the menu entry, its copy on
// the desktop, the project file type and its default program.
#pragma once

#include "setup/setup_environment.h"
#include "setup/step_report.h"

#include <string>

namespace qm::setup {

inline constexpr const char* kMimeType = "application/x-brantor-xj";
inline constexpr const char* kMimeIconName = "application-x-brantor-xj";
inline constexpr const char* kMimePackageName = "brantor-xj.xml";

// One argument of an Exec key as the desktop entry rules want it: quoted
// when it holds a blank or a reserved character, '%' doubled, then escaped
// as a key-file string.
std::string QuoteExecArgument(const std::string& argument);

// "brantor-<P>.desktop", with characters a desktop file id cannot hold as '_'.
std::string DesktopEntryName(const std::string& programName);

// iconName is an icon of the theme, or empty for none.
std::string DesktopEntryText(const std::string& programName, const std::string& programPath,
                             const std::string& iconName);
std::string MimePackageText();

// The folder the shared data goes to: $XDG_DATA_HOME, or <root>/usr/local/share as root.
std::string SharedDataFolder(const SetupEnvironment& env);

// Writes the menu entry (and its copy on the desktop) for the program at
// programPath in folder. Reports under kStepShortcut.
void InstallShortcut(const SetupEnvironment& env, const std::string& folder, const std::string& programName,
                     const std::string& programPath, StepReport& report);

// The MIME package, the file-type icons, the default program in
// mimeapps.list and the databases. Reports under kStepAssociation.
void InstallAssociation(const SetupEnvironment& env, const std::string& folder, const std::string& programName,
                        StepReport& report);

} // namespace qm::setup
