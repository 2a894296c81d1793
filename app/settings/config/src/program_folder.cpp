/*
 * Finds the folder of the running executable through the /proc/self/exe link and returns it with a
 * trailing slash, or an empty string when the link cannot be read.
 */
#include "config/config_files.h"

#include <filesystem>
#include <system_error>

std::string ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return {};
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}
