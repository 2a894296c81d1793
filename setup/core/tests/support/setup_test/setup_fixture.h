// A temporary home, root and Setup folder for the installer's tests: the
// fake Setup folder has syscfg.ini with Version=Acme and a _Bin_ with fake
// programs (shell scripts that record their arguments), configuration and
// language files, icons and a udev rule of the tests' own.
#pragma once

#include "setup/setup_environment.h"
#include "setup/workspace_patch.h"

#include "qm_test/temp_folder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace qm::setup::test {

namespace fs = std::filesystem;

// Records every command; runs for real only those named in runReally.
class RecordingRunner : public CommandRunner {
public:
    // Programs that Exists reports as installed, whatever the real machine has. Erasing a name
    // here lets a test play a system without that tool.
    std::set<std::string> present{"update-mime-database", "update-desktop-database", "gio", "udevadm"};
    std::set<std::string> runReally;
    std::vector<std::vector<std::string>> log;

    bool Exists(const std::string& program) override { return present.count(program) != 0; }
    // The command is logged before it runs, so log keeps the call order and also holds the
    // commands run for real. A command not named in runReally does nothing and reports 0, as a
    // successful program would. argv must have at least the program name, because front() on an
    // empty vector is undefined.
    int Run(const std::vector<std::string>& argv) override
    {
        log.push_back(argv);
        if (runReally.count(argv.front()) != 0)
            return real_.Run(argv);
        return 0;
    }
    // Compares the program name only; a test that cares about arguments has to look through log
    // itself.
    bool Ran(const std::string& program) const
    {
        for (const auto& argv : log) {
            if (argv.front() == program)
                return true;
        }
        return false;
    }

private:
    ProcessRunner real_;
};

// Missing parent folders are created first, so callers can name deep paths such as
// FONT/en/simplex.shx directly. The mode is set after the write and replaces the old one, so the
// result doesn't depend on the umask.
inline void WriteFile(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644))
{
    fs::create_directories(path.parent_path());
    qm::test::WriteAll(path.string(), bytes);
    fs::permissions(path, mode);
}

// The canonical form xmllint gives a file; empty when it fails.
inline std::string Canonical(const std::string& path)
{
    std::string out;
    // The quotes keep a path with spaces in one piece for the shell, so the path itself must not
    // hold a single quote.
    FILE* pipe = ::popen(("xmllint --c14n '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Appends exactly the n bytes read, since the last block is usually shorter than the buffer; 0
    // ends the loop.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

inline bool HaveXmllint()
{
    // The shell returns a non-zero status when it can't find the program, so 0 means that xmllint
    // was found and ran.
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// A golden workspace of tests/data with the button image put in.
inline std::string GoldenWorkspace(const std::string& name)
{
    std::string text = qm::test::ReadAll(std::string(QM_SOURCE_DIR) + "/setup/core/tests/data/" + name);
    // The 7 is the length of @IMAGE@. The marker has to be in the file: without it find gives npos
    // and replace throws std::out_of_range.
    text.replace(text.find("@IMAGE@"), 7, ButtonImageText());
    return text;
}

inline const char* kShippedSysConfig = "; 系统配置\r\n[BaseInfo]\r\nVersion=Acme\r\nLanguage=0\r\nSerial=7\r\n";

// A program that writes its argument count and arguments, one a line, to $QM_ARGV_OUT.
inline const char* kFakeProgram = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QM_ARGV_OUT\"\n";

// env points at this object's runner, and its message callback captures this. A copied or moved
// fixture would therefore still report to the old object, so keep one in place for the whole test.
class SetupFixture {
public:
    SetupFixture()
    {
        home = root_.Path() / "home";
        system = root_.Path() / "sys";
        setup = root_.Path() / "media" / "Setup";
        for (const fs::path& p : {home / ".local/share", home / ".config", home / "Desktop", system, setup})
            fs::create_directories(p);
        const fs::path bin = setup / "_Bin_";
        WriteFile(setup / "syscfg.ini", kShippedSysConfig);
        WriteFile(bin / "Quillmark", kFakeProgram, fs::perms(0755));
        WriteFile(bin / "Brevan", kFakeProgram, fs::perms(0755));
        WriteFile(bin / "Wexmoor", kFakeProgram, fs::perms(0755));
        WriteFile(bin / "syscfg.ini", kShippedSysConfig);
        WriteFile(bin / "lang_english.ini", "[Main]\nA=b\n");
        WriteFile(bin / "title.ico", "ico");
        WriteFile(bin / "file.ico", "ico");
        WriteFile(bin / "udev/60-test-controller.rules", "SUBSYSTEM==\"tty\", ENV{ID_MAKER_TOOL}=\"1\"\n");
        // The two macro files share a name but differ in content, so a test can tell from the
        // bytes which folder an installed laser.gms came from.
        WriteFile(bin / "GMS/laser.gms", "old macros");
        WriteFile(bin / "GMS5/laser.gms", "new macros");
        WriteFile(bin / "FONT/en/simplex.shx", "english font");
        WriteFile(bin / "FONT/cn/hztxt.shx", "chinese font");
        // The link target is a bare name, so it resolves inside the folder that holds the link,
        // and a copy of the link leads to the Quillmark beside it.
        fs::create_symlink("Quillmark", bin / "quillmark-link");

        env.home = home.string();
        env.dataHome = (home / ".local/share").string();
        env.configHome = (home / ".config").string();
        env.desktopFolder = (home / "Desktop").string();
        env.rootPrefix = system.string();
        // An ordinary user's id rather than root's 0, fixed so that tests behave alike whoever
        // runs them.
        env.euid = 1000;
        env.runner = &runner;
        env.programName = "Quillmark";
        // Stands in for the icon decoder: an existing file of whatever content gives a 16 and a 32
        // pixel image with marker bytes, and a missing file gives an empty list.
        env.convertIcon = [](const std::string& path) {
            std::vector<IconImage> images;
            if (fs::exists(path))
                images = {{16, "png16"}, {32, "png32"}};
            return images;
        };
        env.message = [this](const std::string& text) { messages.push_back(text); };
    }

    std::string SetupFolder() const { return setup.string() + "/"; }
    std::string Root() const { return root_.Path().string(); }
    std::string RegistryFile() const { return env.configHome + "/quillmark/registry.ini"; }

    // Every entry under the temporary root: type, mode, size and bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> out;
        for (auto it = fs::recursive_directory_iterator(root_.Path()); it != fs::recursive_directory_iterator();
             ++it) {
            // lstat describes a symbolic link itself and not its target. An "ico" file with mode
            // 0644 becomes "33188:3:ico", where 33188 is octal 100644, the file type and mode
            // together.
            struct stat st {};
            ::lstat(it->path().c_str(), &st);
            std::string v = std::to_string(st.st_mode) + ":" + std::to_string(st.st_size);
            // is_regular_file follows links, so the second test is what keeps a link's target from
            // being read as the link's own content.
            if (it->is_regular_file() && !it->is_symlink())
                v += ":" + qm::test::ReadAll(it->path().string());
            out[it->path().string()] = v;
        }
        // Keyed by path, so two snapshots compare directly with ==. Times and owners aren't part
        // of an entry, and a change in them alone goes unnoticed.
        return out;
    }

    fs::path home;
    fs::path system;
    fs::path setup;
    RecordingRunner runner;
    SetupEnvironment env;
    std::vector<std::string> messages;

private:
    // Declared last and so built after the public paths, which is why the constructor sets those
    // in its body and not in an initializer list.
    qm::test::TempFolder root_;
};

} // namespace qm::setup::test
