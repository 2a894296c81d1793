// The machine settings text as the machine-options dialog moves it: built
// from g_SysConfig for Download, read back from the controller for Upload.
// The settings-text functions plug in here (see MakeSettingsTransfer's
// caller); tests put fakes in.
#pragma once

#include "settings/sys_config.h"
#include "zentrac/zentrac.h"

#include <functional>
#include <string>

namespace machine {

struct MachineSettingsTransfer {
    // UI thread: the text of g_SysConfig, its lines joined in order
    // (WriteMachineSettingsText).
    std::function<std::string()> buildText;
    // Link thread: sends the text (QMXDownMemSetting); 0 or the link's error.
    std::function<int(ControllerHandle, const std::string&)> send;
    // Link thread: the controller's values into the record, which it changes
    // only when every query succeeded (ReadMachineSettings); 0 or the first
    // failing code.
    std::function<int(SysConfig&)> read;
};

// send through QMXDownMemSetting; buildText and read empty.
MachineSettingsTransfer DownMemSettingTransfer();

} // namespace machine
