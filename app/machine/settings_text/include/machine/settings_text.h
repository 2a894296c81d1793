// The machine settings as the controller keeps them: key=value lines, each
// ending in CR LF, in one fixed order (settings_fields.h). Written from a
// configuration record, read back key by key from the controller.
#pragma once

#include "settings/sys_config.h"
#include "zentrac/zentrac.h"

#include <string>
#include <vector>

// The arc-speed rows the text carries at most.
inline constexpr int kSentArcRows = 10;

// Appends the lines of config to lines (lines already there stay in front).
// The first CLSCount circle-speed rows of config are sorted by EndR first,
// and stay sorted. A machine name loses CR, LF and '=' on the way.
void WriteMachineSettingsText(SysConfig& config, std::vector<std::string>& lines);
// The same for g_SysConfig.
void WriteMachineSettingsText(std::vector<std::string>& lines);

// The lines as one text, as the controller receives it.
std::string JoinSettingsLines(const std::vector<std::string>& lines);
// The lines as the exported .ini file holds them: each ending in CR CR LF.
std::string SettingsFileText(const std::vector<std::string>& lines);

// Circle-speed rows in use beyond the ten the text carries.
int ArcRowsNotSent(const SysConfig& config);

// Asks the controller for every key into working; CardType comes from
// g_SysConfig. Returns 0 when every query succeeded, else the link error of
// the first failing one, and then working is left exactly as it was.
// Without a link: ERR_NOT_CONNECTED, nothing asked.
int ReadMachineSettings(SysConfig& working, ControllerHandle link);
