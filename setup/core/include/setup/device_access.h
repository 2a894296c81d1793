// Access to the controller: the udev rule shipped in the program's udev/
// folder goes into <root>/etc/udev/rules.d as root; otherwise the report
// tells the user what to run. Setup never raises its own rights.
#pragma once

#include "setup/setup_environment.h"
#include "setup/step_report.h"

#include <string>

namespace qm::setup {

// The text as one word for a POSIX shell, in single quotes.
std::string QuoteForShell(const std::string& text);

// Reports under kStepDriver.
void InstallDeviceRule(const SetupEnvironment& env, const std::string& folder, StepReport& report);

// Applies new rules to devices already plugged in: as root with udevadm,
// reloads the rules and triggers the tty and usb devices; otherwise nothing.
void RescanDevices(const SetupEnvironment& env);

} // namespace qm::setup
