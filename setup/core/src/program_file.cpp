/*
 * Picks the program that an installed folder is represented by, and reads the version name from an
 * ini file. Both report a miss through their result: FindProgram by executable=false,
 * GetVersionName by 0.
 */
#include "setup/install_sequence.h"

#include "inifile/ini_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

bool IsExecutableFile(const fs::path& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a symlink to a program is not accepted as one.
    return fs::is_regular_file(fs::symlink_status(path, ec)) && ::access(path.c_str(), X_OK) == 0 &&
           (fs::status(path, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

ProgramFile FindProgram(const std::string& folder, const std::string& mainProgram)
{
    const fs::path dir(folder);
    if (!mainProgram.empty() && IsExecutableFile(dir / mainProgram))
        return {mainProgram, (dir / mainProgram).string(), true};
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes the same program win on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (IsExecutableFile(dir / name))
            return {name, (dir / name).string(), true};
    }
    std::string last = folder;
    while (last.size() > 1 && last.back() == '/')
        last.pop_back();
    last = last.substr(last.rfind('/') + 1);
    return {last, (dir / last).string(), false};
}

int GetVersionName(const std::string& iniPath, std::string& name)
{
    CIniFile ini;
    ini.SetPathName(iniPath.c_str());
    std::vector<std::string> keys;
    ini.GetKeyLines("BaseInfo", &keys);
    for (const std::string& key : keys) {
        // The key must match in exact case, and name keeps the caller's value when it does not.
        if (key == "Version") {
            name = ini.GetString("BaseInfo", "Version", "");
            return 1;
        }
    }
    return 0;
}

} // namespace qm::setup
