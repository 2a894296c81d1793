// What the installation sequence takes from its surroundings, passed in so
// that it can run against a temporary home and root.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qm::setup {

// Runs outside programs. Tests record the calls in place of running them.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // True when the program can be found on PATH.
    virtual bool Exists(const std::string& program) = 0;
    // The program's exit code; -1 when it could not be started.
    virtual int Run(const std::vector<std::string>& argv) = 0;
};

// Runs programs found on PATH, waiting for each; their standard input and
// output are /dev/null.
class ProcessRunner : public CommandRunner {
public:
    bool Exists(const std::string& program) override;
    int Run(const std::vector<std::string>& argv) override;
};

// One image of an icon file: its width and height and its PNG bytes.
struct IconImage {
    int size = 0;
    std::string png;
};

struct SetupEnvironment {
    std::string home;          // $HOME
    std::string dataHome;      // $XDG_DATA_HOME, absolute
    std::string configHome;    // $XDG_CONFIG_HOME, absolute
    std::string desktopFolder; // the user's desktop folder; empty when there is none
    std::string rootPrefix;    // prepended to /opt, /usr/local and /etc; empty for the real ones
    unsigned euid = 0;
    CommandRunner* runner = nullptr;
    // The main program's file name.
    std::string programName;
    // The folder of the registry file; empty means the user's configuration folder.
    std::string registryFolder;
    // Converts an icon file into its images; empty when it cannot be read.
    std::function<std::vector<IconImage>(const std::string& path)> convertIcon;
    // Shown to the user as a message box (the drawing-program additions).
    std::function<void(const std::string& text)> message;
    // Test seam: returns false to fail the copy of that file.
    std::function<bool(const std::string& relativePath)> allowCopy;

    bool IsRoot() const { return euid == 0; }
};

// The environment of this process: its variables, its euid and a ProcessRunner.
SetupEnvironment ProcessEnvironment(CommandRunner& runner, std::string desktopFolder);

} // namespace qm::setup
