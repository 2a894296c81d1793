/*
 * Turns what the user typed into an install folder and decides whether Setup may use it.
 * NormalizeInstallFolder yields an absolute path ending in '/' or an empty string, and
 * RefuseInstallFolder expects that form. The refusal tests first compare resolved paths and then
 * look at the disk; nothing is created or changed here.
 */
#include "setup/install_folder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The path with symlinks resolved as far as it exists, without a trailing '/'.
fs::path Resolved(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec)
        p = fs::path(path).lexically_normal();
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// True when inner is outer or lies inside it.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    // Comparing components rather than text keeps /opt/ab from counting as inside /opt/a. Neither
    // path may end in '/', which would add an empty last component.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

bool HasControl(const std::string& text)
{
    // The unsigned type keeps bytes from 0x80 up, as in UTF-8 names, from turning negative and
    // counting as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

} // namespace

std::string DefaultBaseFolder(const SetupEnvironment& env)
{
    if (env.IsRoot())
        return env.rootPrefix + "/opt/";
    return WithSlash(env.dataHome);
}

std::string FolderComponent(const std::string& versionName)
{
    if (versionName.empty() || versionName == "." || versionName == ".." || HasControl(versionName) ||
        versionName.find('/') != std::string::npos)
        return {};
    return versionName;
}

std::string NormalizeInstallFolder(const std::string& text, const std::string& home)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string folder = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (HasControl(folder))
        return {};
    // With home "/home/u", "~/apps" becomes "/home/u/apps/" and "~" becomes "/home/u/". A form
    // like "~bob" is not expanded and fails the absolute path test below.
    if (folder == "~" || folder.rfind("~/", 0) == 0) {
        if (home.empty() || home.front() != '/')
            return {};
        folder = WithSlash(home) + folder.substr(folder.size() > 1 ? 2 : 1);
    }
    if (folder.front() != '/')
        return {};
    return WithSlash(folder);
}

std::optional<std::string> RefuseInstallFolder(const std::string& folder, const std::string& setupFolder,
                                               const SetupEnvironment& env)
{
    if (folder.empty() || folder.front() != '/')
        return "the install folder must be an absolute path";
    const fs::path target = Resolved(folder);
    if (target == "/")
        return "Setup does not install into the root folder";
    for (const std::string& base : {env.home, env.dataHome, env.configHome, env.desktopFolder}) {
        if (!base.empty() && target == Resolved(base))
            return "Setup does not install into " + base + " itself";
    }
    if (!setupFolder.empty()) {
        // InstallTree copies from _Bin_ and may move the target aside, so neither may contain the
        // other. A target elsewhere in the Setup folder, beside _Bin_, passes these two tests.
        const fs::path setup = Resolved(setupFolder);
        if (IsWithin(setup, target))
            return "the install folder holds Setup itself";
        if (IsWithin(target, setup / "_Bin_"))
            return "the install folder is inside Setup's _Bin_ folder";
    }
    std::error_code ec;
    // Without the trailing '/', symlink_status sees a link itself rather than its target, so a
    // dangling link counts as existing and is refused.
    const fs::path path(folder.substr(0, folder.size() - 1));
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && !fs::is_directory(fs::status(path, ec)))
        return "the install folder exists and is not a folder";
    if (!fs::exists(status)) {
        // The parent must exist, because InstallTree first builds the new tree in a folder beside
        // the target.
        if (!fs::is_directory(target.parent_path(), ec))
            return "the folder " + target.parent_path().string() + " does not exist";
        return std::nullopt;
    }
    const bool empty = fs::directory_iterator(path, ec) == fs::directory_iterator();
    if (ec)
        return "the install folder cannot be read";
    // The manifest marks a folder that Setup filled before and may therefore replace.
    if (!empty && !fs::is_regular_file(path / kManifestName, ec))
        return "the install folder holds files that Setup did not install";
    return std::nullopt;
}

} // namespace qm::setup
