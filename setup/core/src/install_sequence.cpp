/*
 * Runs the whole installation in order and collects the outcome of its steps in one report. A
 * refused folder, a failed copy or a missing program ends the run early; after that, a failed step
 * is reported and the remaining ones still run. The copy comes before the other writes because it
 * replaces the folder that some of them write into, and the device rescan comes last so that udev
 * sees a newly installed rule.
 */
#include "setup/install_sequence.h"

#include "setup/desktop_files.h"
#include "setup/device_access.h"
#include "setup/drawing_additions.h"
#include "setup/install_folder.h"
#include "setup/install_tree.h"
#include "setup/setup_texts.h"

#include "inifile/ini_file.h"
#include "platform/registry.h"

namespace qm::setup {

namespace {

// The value goes into the freshly copied syscfg.ini, so this must follow InstallTree, which would
// replace the file. If the value is already right, nothing is written.
void WriteLanguage(const std::string& folder, LanguageChoice language, StepReport& report)
{
    const char* value = language == LanguageChoice::English ? "1" : "0";
    CIniFile ini;
    ini.SetPathName((folder + "syscfg.ini").c_str());
    if (ini.GetString("BaseInfo", "Language", "") == value) {
        report.Ok(kStepLanguage);
        return;
    }
    if (ini.WriteString("BaseInfo", "Language", value) == 0 || !ini.Flush()) {
        report.Failed(kStepLanguage, "cannot write " + folder + "syscfg.ini");
        return;
    }
    report.Ok(kStepLanguage, std::string("Language=") + value);
}

void WriteRegistry(const SetupEnvironment& env, const ProgramFile& program, LanguageChoice language,
                   StepReport& report)
{
    Registry registry(RegistryFolderOf(env));
    const char* kpx = "software\\Brantor\\kpx";
    // The chain stops at the first failed write, so the values after it are not attempted, and
    // those before it are not undone here.
    const bool ok = registry.SetString(kUserRoot, kpx, "apppath", program.path) &&
                    registry.SetString(kUserRoot, "software\\Brantor\\kpx\\apppath\\", "@", program.path) &&
                    registry.SetString(kUserRoot, kpx, "language",
                                       language == LanguageChoice::English ? "1" : "0");
    if (ok)
        report.Ok(kStepRegistry, registry.FilePath());
    else
        report.Failed(kStepRegistry, "cannot write " + registry.FilePath());
}

} // namespace

StepReport RunInstall(const SetupChoices& choices, const SetupEnvironment& env, const std::function<void()>& rescan)
{
    StepReport report;
    // Unusable text comes back empty, and RefuseInstallFolder rejects an empty folder, so no
    // separate test is needed.
    const std::string folder = NormalizeInstallFolder(choices.folderText, env.home);
    if (const auto refusal = RefuseInstallFolder(folder, choices.setupFolder, env)) {
        report.Stop(kStepFolder, *refusal);
        return report;
    }
    report.Ok(kStepFolder, folder);

    const TreeResult tree = InstallTree(choices.setupFolder + "_Bin_", folder,
                                        choices.versionName.empty() ? kDefaultVersionName : choices.versionName,
                                        env.allowCopy);
    if (!tree.ok) {
        report.Stop(kStepCopy, tree.detail + "; nothing was changed");
        return report;
    }
    std::string copied = folder;
    for (const std::string& b : tree.backups)
        copied += "; backed up " + b;
    // After a successful copy, a detail means that the old installation was kept because something
    // could not be moved. It outranks the skipped entries, of which the first one alone is named.
    if (!tree.detail.empty())
        report.Notice(kStepCopy, tree.detail);
    else if (!tree.skipped.empty())
        report.Notice(kStepCopy, "not copied (neither file, folder nor link): " + tree.skipped.front());
    else
        report.Ok(kStepCopy, copied);

    const ProgramFile program = FindProgram(folder, env.programName);
    if (!program.executable) {
        // The copied files stay in place; the shortcut, file type and registry steps are pointless
        // without a program to refer to.
        report.Stop(kStepProgram, "no program file in " + folder +
                                      "; the shortcut, the file type and the registry values are left out");
        return report;
    }
    report.Ok(kStepProgram, program.path);

    InstallShortcut(env, folder, program.name, program.path, report);
    InstallAssociation(env, folder, program.name, report);
    WriteLanguage(folder, choices.language, report);
    WriteRegistry(env, program, choices.language, report);
    InstallDeviceRule(env, folder, report);
    if (choices.version == VersionChoice::Corel)
        RunCorelAdditions(env, choices.setupFolder, report);
    else if (choices.version == VersionChoice::AutoCad)
        RunAutoCadAdditions(env, choices.setupFolder, choices.language == LanguageChoice::English, report);
    // A rescan given by the caller replaces RescanDevices, which itself does nothing unless run as
    // root.
    if (rescan)
        rescan();
    else
        RescanDevices(env);
    return report;
}

} // namespace qm::setup
