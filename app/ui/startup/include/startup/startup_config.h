// Start-up and shut-down steps of the main program that need no toolkit:
// loading and saving the configuration files, choosing and loading the
// language file, and the installation's registry values.
#pragma once

#include "platform/registry.h"

#include <string>

// Where the registry values of the installation live.
inline constexpr const char* kInstallKey = "software\\Brantor\\kpx";
// The per-user profile of the program, holding the recent-file list.
inline constexpr const char* kProfileKey = "Software\\Local AppWizard-Generated Applications\\Quillmark";

// The configuration files as start-up found them. A file that exists but
// could not be read is never written at exit, so that it is not replaced
// by defaults.
struct ConfigState {
    std::string folder; // with a trailing '/'
    bool softUnreadable = false;
    bool layersUnreadable = false;
};

// Loads syscfg.ini, softcfg.ini and Layers.cfg from the folder, in this
// order, into the global records.
ConfigState LoadConfiguration(const std::string& folder);

// Writes softcfg.ini and Layers.cfg (never syscfg.ini). False when a file
// was due and could not be written.
bool SaveConfiguration(const ConfigState& state);

// Loads the language file the Language setting names from the program folder
// into g_LanguageTable; false when it could not be read (every text is then
// its key).
bool LoadLanguage(const std::string& programFolder, int language);

// Writes "apppath" and then "language" under the machine root's install key
// when "apppath" cannot be read there; nothing otherwise. Failures are
// ignored, as the program runs without them.
void RegisterInstallation(qm::Registry& registry, const std::string& programFile, int language);

// True when the name, compared in lower case, ends in "kpx" (a job list);
// the name itself is kept as given.
bool IsJobListName(const std::string& path);
