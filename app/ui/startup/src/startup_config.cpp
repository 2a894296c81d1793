/*
 * Carries the configuration from files to the global records and back, and handles the language
 * file and install values. LoadConfiguration must run first, since the ConfigState it returns
 * tells SaveConfiguration where to write and which files to leave alone.
 */
#include "startup/startup_config.h"

#include "config/config_files.h"
#include "language/language_table.h"
#include "profile/file_bytes.h"

#include <algorithm>
#include <cctype>

namespace {

// A missing file does not count as unreadable, provided ReadFileBytes reports it with a status
// other than Failed.
bool Unreadable(const std::string& path)
{
    std::string bytes;
    return qm::ReadFileBytes(path, bytes) == qm::ReadStatus::Failed;
}

} // namespace

ConfigState LoadConfiguration(const std::string& folder)
{
    ConfigState state;
    state.folder = folder;
    state.softUnreadable = Unreadable(folder + kSoftConfigFileName);
    state.layersUnreadable = Unreadable(folder + kLayerFileName);
    LoadSystemConfig(folder + kSysConfigFileName);
    LoadSoftConfig(folder + kSoftConfigFileName);
    LoadLayerFile(folder + kLayerFileName);
    return state;
}

bool SaveConfiguration(const ConfigState& state)
{
    bool ok = true;
    // The save stands before "&& ok", so a failure in one file does not keep the other from being
    // written.
    if (!state.softUnreadable)
        ok = SaveSoftConfig(state.folder + kSoftConfigFileName) && ok;
    if (!state.layersUnreadable)
        ok = SaveLayerFile(state.folder + kLayerFileName) && ok;
    return ok;
}

bool LoadLanguage(const std::string& programFolder, int language)
{
    return g_LanguageTable.LoadFile(programFolder + LanguageFileName(language));
}

void RegisterInstallation(qm::Registry& registry, const std::string& programFile, int language)
{
    if (registry.GetString(qm::kMachineRoot, kInstallKey, "apppath"))
        return;
    registry.SetString(qm::kMachineRoot, kInstallKey, "apppath", programFile);
    registry.SetDword(qm::kMachineRoot, kInstallKey, "language", static_cast<std::uint32_t>(language));
}

bool IsJobListName(const std::string& path)
{
    // Also guards the subtraction below, which would wrap around for shorter names.
    if (path.size() < 3)
        return false;
    std::string tail = path.substr(path.size() - 3);
    // Takes unsigned char because tolower is undefined for negative values, which bytes above 127
    // can be as plain char.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == "kpx";
}
