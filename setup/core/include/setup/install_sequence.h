// The installation: what the "[Install]" button runs.
#pragma once

#include "setup/setup_environment.h"
#include "setup/step_report.h"

#include <functional>
#include <string>

namespace qm::setup {

enum class VersionChoice { Plain = 0, Corel = 1, AutoCad = 2 };
enum class LanguageChoice { Chinese = 0, English = 1 };

struct SetupChoices {
    std::string setupFolder; // the folder Setup runs from, with a trailing '/'
    std::string folderText;  // the path edit's text
    LanguageChoice language = LanguageChoice::English;
    VersionChoice version = VersionChoice::Plain;
    std::string versionName; // for the manifest
};

// The program of the install folder: the main program when it is there and
// executable, else the first executable file in byte order of the names,
// else the folder's last part (then it is not executable).
struct ProgramFile {
    std::string name; // P
    std::string path; // E
    bool executable = false;
};
ProgramFile FindProgram(const std::string& folder, const std::string& mainProgram);

// "[BaseInfo] Version" of the INI file into name, when a key spelled exactly
// so is there: 1, else 0 and the name as it was.
int GetVersionName(const std::string& iniPath, std::string& name);

// Runs every step and returns their report. rescan is the hardware rescan
// (the dialog in Setup); empty runs RescanDevices at once.
StepReport RunInstall(const SetupChoices& choices, const SetupEnvironment& env,
                      const std::function<void()>& rescan = {});

} // namespace qm::setup
