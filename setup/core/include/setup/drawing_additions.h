// What Setup adds to the drawing programs that its registry store names:
// a toolbar button and macros for CorelDRAW, fonts for AutoCAD.
#pragma once

#include "setup/setup_environment.h"
#include "setup/step_report.h"

#include <string>

namespace qm::setup {

// The registry store of the environment.
std::string RegistryFolderOf(const SetupEnvironment& env);

// Why a folder named by the store cannot take files (it must be absolute,
// exist and not be a system folder); empty when it can.
std::string RefuseForeignFolder(const std::string& folder);

// "LastWorkspaceUsed" to its workspace file: one trailing '/' dropped, the
// part before the last '/' kept, "/_default/DRAWUIConfig.xml" appended.
std::string WorkspaceFile(const std::string& lastWorkspaceUsed);

// Both report under kStepAdditions and show their messages through env.message.
void RunCorelAdditions(const SetupEnvironment& env, const std::string& setupFolder, StepReport& report);
void RunAutoCadAdditions(const SetupEnvironment& env, const std::string& setupFolder, bool english,
                         StepReport& report);

} // namespace qm::setup
