/*
 * Brings the shipped udev rules into the system's rules folder so that the user can reach the
 * controller. InstallDeviceRule compares each shipped rule with the one in place; as root it
 * writes what differs, otherwise it puts ready-made shell commands into the report. RescanDevices
 * makes udev load the rules and replay change events, so it belongs after the install step. The
 * folder argument must end in '/', since names are appended to it directly.
 */
#include "setup/device_access.h"

#include "setup/setup_texts.h"

#include "profile/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

constexpr const char* kDialoutCommand = "sudo usermod -aG dialout $USER (then log in again)";

// A missing udev folder yields an empty list, because opening it reports through the error code
// instead of throwing. Sorting gives the reports and commands a stable order, as directory order
// is unspecified.
std::vector<fs::path> ShippedRules(const std::string& folder)
{
    std::vector<fs::path> rules;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder + "udev", ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".rules")
            rules.push_back(e.path());
    }
    std::sort(rules.begin(), rules.end());
    return rules;
}

} // namespace

// Inside single quotes the shell takes every character literally except the quote itself, so a
// quote closes the word, adds an escaped quote and reopens it: a'b becomes 'a'\''b'. Empty text
// gives ''.
std::string QuoteForShell(const std::string& text)
{
    std::string word = "'";
    for (char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

void InstallDeviceRule(const SetupEnvironment& env, const std::string& folder, StepReport& report)
{
    const std::vector<fs::path> rules = ShippedRules(folder);
    if (rules.empty()) {
        report.Notice(kStepDriver, std::string("no device rule is shipped for the controller; to reach it, "
                                               "let your user reach serial ports: ") +
                                       kDialoutCommand);
        return;
    }
    const std::string rulesFolder = env.rootPrefix + "/etc/udev/rules.d/";
    std::string commands;
    std::string ruleTexts;
    std::string installed;
    for (const fs::path& rule : rules) {
        std::string text;
        if (ReadFileBytes(rule.string(), text, 1u << 20) != ReadStatus::Ok) {
            report.Failed(kStepDriver, "cannot read " + rule.string());
            return;
        }
        const std::string target = rulesFolder + rule.filename().string();
        std::string present;
        if (ReadFileBytes(target, present, 1u << 20) == ReadStatus::Ok && present == text)
            continue;
        if (env.IsRoot()) {
            std::error_code ec;
            fs::create_directories(rulesFolder, ec);
            if (!WriteFileAtomically(target, text)) {
                report.Failed(kStepDriver, "cannot write " + target);
                return;
            }
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read, ec);
            installed += target + " ";
            continue;
        }
        ruleTexts += rule.filename().string() + ":\n" + text + (text.empty() || text.back() != '\n' ? "\n" : "");
        commands += "  sudo install -m 0644 " + QuoteForShell(rule.string()) + " " + QuoteForShell(target) + "\n";
    }
    // The root branch never adds to commands, and rules already in place are skipped, so empty
    // commands means that nothing is left for the user to run.
    if (commands.empty()) {
        report.Ok(kStepDriver, installed.empty() ? "the device rule is in place" : installed);
        return;
    }
    commands += "  sudo udevadm control --reload-rules\n"
                "  sudo udevadm trigger --subsystem-match=tty --subsystem-match=usb --action=change\n";
    report.Notice(kStepDriver, "to let your user reach the controller, install this rule:\n" + ruleTexts +
                                   "with these commands:\n" + commands +
                                   "or let your user reach serial ports: " + kDialoutCommand);
}

void RescanDevices(const SetupEnvironment& env)
{
    if (!env.IsRoot() || env.runner == nullptr || !env.runner->Exists("udevadm"))
        return;
    // The reload has to succeed first; a trigger after a failed reload would replay the events
    // against the old rules.
    if (env.runner->Run({"udevadm", "control", "--reload-rules"}) != 0)
        return;
    env.runner->Run({"udevadm", "trigger", "--subsystem-match=tty", "--subsystem-match=usb", "--action=change"});
}

} // namespace qm::setup
