/*
 * Makes the installed program known to the desktop by writing freedesktop.org files.
 * InstallShortcut stores the icon, then the menu entry and, where there is a desktop folder, a
 * copy of it; InstallAssociation stores the MIME package and its icon and makes that same entry
 * the default for the type. The two are tied together by DesktopEntryName and kMimeType, so both
 * must be given the same program name. Outside tools run after the files they read are written,
 * and each function reports one result for its step.
 */
#include "setup/desktop_files.h"

#include "setup/setup_texts.h"

#include "profile/file_bytes.h"
#include "profile/profile_document.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

// Key files read a backslash as the start of an escape, so each one is doubled.
std::string KeyFileString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// An error from creating the folders is not checked, because the write after it then fails as
// well. False can also mean that the bytes are in place but the mode could not be set.
bool WriteFile(const std::string& path, const std::string& bytes, fs::perms mode)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!WriteFileAtomically(path, bytes))
        return false;
    fs::permissions(path, mode, ec);
    return !ec;
}

constexpr fs::perms kFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kProgramMode = kFileMode | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// As root the default applies to all users and so goes to the shared applications folder; a user's
// choice goes to the user's own configuration.
std::string ConfigFolderForDefaults(const SetupEnvironment& env)
{
    if (env.IsRoot())
        return env.rootPrefix + "/usr/local/share/applications/";
    return env.configHome + "/";
}

// Sets key=value under section, keeping every other byte of the list.
bool SetMimeDefault(const std::string& path, const char* section, const std::string& value)
{
    std::string bytes;
    const ReadStatus status = ReadFileBytes(path, bytes, 4u << 20);
    // Stops here because going on would replace a list that exists but could not be read.
    if (status == ReadStatus::Failed)
        return false;
    // A missing or empty list is parsed as a single line break, and that first byte is cut off
    // again before writing.
    ProfileDocument doc = ProfileDocument::Parse(status == ReadStatus::Ok && !bytes.empty() ? bytes : "\n");
    const std::optional<std::string> old = doc.Get(section, kMimeType);
    // A repeated installation leaves the list untouched.
    if (old && *old == value)
        return true;
    if (!doc.Set(section, kMimeType, value))
        return false;
    std::string text = doc.Serialize();
    if (status != ReadStatus::Ok || bytes.empty())
        text.erase(0, 1);
    return WriteFile(path, text, kFileMode);
}

// Every image of the icon file into the hicolor theme; true when one was written.
bool WriteThemeIcons(const SetupEnvironment& env, const std::string& icoFile, const char* context,
                     const std::string& name)
{
    // Calling an empty std::function would throw.
    if (!env.convertIcon)
        return false;
    bool written = false;
    for (const IconImage& image : env.convertIcon(icoFile)) {
        const std::string size = std::to_string(image.size);
        // One image that fails does not stop the others. A 48 pixel image for "apps" goes to
        // icons/hicolor/48x48/apps/.
        written |= WriteFile(SharedDataFolder(env) + "icons/hicolor/" + size + "x" + size + "/" + context + "/" + name +
                                 ".png",
                             image.png, kFileMode);
    }
    return written;
}

} // namespace

// Works in three layers, innermost first, since the reader undoes them in reverse. The path /opt/a
// $b is first quoted as "/opt/a \$b", and the key-file layer then doubles the backslash to give
// "/opt/a \\$b". A '%' alone needs no quotes: /opt/50% becomes /opt/50%%.
std::string QuoteExecArgument(const std::string& argument)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    // An empty argument is quoted too, since it would otherwise vanish from the command line.
    if (argument.find_first_of(reserved) == std::string::npos && !argument.empty()) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    std::string escaped;
    for (char c : quoted) {
        if (c == '%')
            escaped += '%';
        escaped += c;
    }
    return KeyFileString(escaped);
}

std::string DesktopEntryName(const std::string& programName)
{
    std::string name = "brantor-";
    for (char c : programName) {
        // Works byte by byte, so "My App" gives My_App and a UTF-8 character of three bytes gives
        // three '_'.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    return name + ".desktop";
}

std::string DesktopEntryText(const std::string& programName, const std::string& programPath,
                             const std::string& iconName)
{
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + KeyFileString(programName) + "\n";
    text += "Comment=" + KeyFileString(programPath) + "\n";
    // GLib looks the program up before it expands "%%", so a path holding '%'
    // is started through env.
    const char* through = programPath.find('%') != std::string::npos ? "env " : "";
    // The field code %f is added after the quoting, which would have doubled its '%'.
    text += "Exec=" + std::string(through) + QuoteExecArgument(programPath) + " %f\n";
    if (!iconName.empty())
        text += "Icon=" + iconName + "\n";
    // The value is a list, hence the closing ';'.
    text += std::string("MimeType=") + kMimeType + ";\n";
    text += "Terminal=false\n";
    return text;
}

std::string MimePackageText()
{
    // Type and icon name come from the constants that the menu entry and the icon file use as
    // well, so the three cannot drift apart.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kMimeType +
           "\">\n"
           "    <comment>XJ File</comment>\n"
           "    <icon name=\"" +
           kMimeIconName +
           "\"/>\n"
           "    <glob pattern=\"*.xj\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string SharedDataFolder(const SetupEnvironment& env)
{
    if (env.IsRoot())
        return env.rootPrefix + "/usr/local/share/";
    return env.dataHome + "/";
}

void InstallShortcut(const SetupEnvironment& env, const std::string& folder, const std::string& programName,
                     const std::string& programPath, StepReport& report)
{
    // The program's icon goes into the hicolor theme under the entry's name.
    std::string entryName = DesktopEntryName(programName);
    // Cuts the 8 characters of ".desktop", since an icon is named without an extension.
    entryName.erase(entryName.size() - 8);
    // The icon is written first because the entry may name it only when at least one image was
    // stored.
    const std::string icon =
        WriteThemeIcons(env, folder + "title.ico", "apps", entryName) ? entryName : std::string();
    const std::string text = DesktopEntryText(programName, programPath, icon);
    const std::string apps = SharedDataFolder(env) + "applications/";
    const std::string entry = apps + DesktopEntryName(programName);
    if (!WriteFile(entry, text, kFileMode)) {
        report.Failed(kStepShortcut, "cannot write " + entry);
        return;
    }
    // The exit code is ignored: the entry is already in place, and the tool only refreshes a cache
    // of it.
    if (env.runner != nullptr && env.runner->Exists("update-desktop-database"))
        env.runner->Run({"update-desktop-database", apps});
    std::string detail = entry;
    std::error_code ec;
    if (!env.desktopFolder.empty() && fs::is_directory(env.desktopFolder, ec)) {
        const std::string copy = env.desktopFolder + "/" + DesktopEntryName(programName);
        // Unlike the menu entry, the copy is made executable, as many desktops start a file from
        // the desktop only then.
        if (!WriteFile(copy, text, kProgramMode)) {
            report.Failed(kStepShortcut, "cannot write " + copy);
            return;
        }
        detail += ", " + copy;
        // Without gio the marking is skipped silently; only a failed call gives the notice.
        if (env.runner != nullptr && env.runner->Exists("gio") &&
            env.runner->Run({"gio", "set", copy, "metadata::trusted", "true"}) != 0) {
            report.Notice(kStepShortcut, "the desktop may ask before it starts " + copy);
            return;
        }
    }
    if (icon.empty())
        detail += " (without an icon: title.ico could not be read)";
    report.Ok(kStepShortcut, detail);
}

void InstallAssociation(const SetupEnvironment& env, const std::string& folder, const std::string& programName,
                        StepReport& report)
{
    const std::string share = SharedDataFolder(env);
    const std::string package = share + "mime/packages/" + kMimePackageName;
    if (!WriteFile(package, MimePackageText(), kFileMode)) {
        report.Failed(kStepAssociation, "cannot write " + package);
        return;
    }
    // The result is not used, as the association works without its own icon.
    WriteThemeIcons(env, folder + "file.ico", "mimetypes", kMimeIconName);
    const std::string entry = DesktopEntryName(programName);
    const std::string list = ConfigFolderForDefaults(env) + "mimeapps.list";
    // The default names one entry, while the added associations are a list and need the ';'. If
    // the first write fails, the second is not tried.
    if (!SetMimeDefault(list, "Default Applications", entry) ||
        !SetMimeDefault(list, "Added Associations", entry + ";")) {
        report.Failed(kStepAssociation, "cannot write " + list);
        return;
    }
    // Only a notice, since all files are written and the user can still run the tool later.
    if (env.runner == nullptr || !env.runner->Exists("update-mime-database")) {
        report.Notice(kStepAssociation, "update-mime-database is missing, so the desktop does not know *.xj yet; "
                                        "install shared-mime-info and run: update-mime-database " + share + "mime");
        return;
    }
    // Comes last because it builds the database from the package file written above.
    if (env.runner->Run({"update-mime-database", share + "mime"}) != 0) {
        report.Failed(kStepAssociation, "update-mime-database " + share + "mime failed");
        return;
    }
    report.Ok(kStepAssociation, package);
}

} // namespace qm::setup
