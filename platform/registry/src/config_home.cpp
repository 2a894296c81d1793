/*
 * Derives the per-user configuration folder from environment variables and can create it with
 * access for its owner alone. Finding the path touches no disk, so callers create the folder
 * separately, when they are about to write.
 */
#include "platform/config_home.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace qm {

namespace {

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // A relative path would change meaning with the working directory, so it counts as unset. An
    // empty value fails the same test, its first character being the terminator.
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string UserConfigFolder()
{
    std::string base = AbsoluteVariable("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = AbsoluteVariable("HOME");
        if (home.empty())
            return {};
        base = WithSlash(home) + ".config";
    }
    return WithSlash(base) + "quillmark/";
}

bool MakePrivateFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path path(folder);
    if (std::filesystem::is_directory(path, ec))
        return true;
    // "/a/b/" has no filename part: the first parent_path only strips the slash, and the second
    // gives "/a".
    const std::filesystem::path parent = path.has_filename() ? path.parent_path() : path.parent_path().parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // Errors from creating the parents show up here as a failed mkdir. EEXIST is tolerated because
    // another process may have made the folder since the check above; the last line then tells a
    // folder from a file.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return std::filesystem::is_directory(path, ec);
}

} // namespace qm
