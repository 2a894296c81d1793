/*
 * Installs a source tree as a whole, and separately merges files into existing folders.
 * InstallTree builds the copy, the configuration backup and the manifest in a hidden folder beside
 * the target, renames a previous installation aside and the new tree into place, and then carries
 * over entries that the old manifest does not list. Until the renames the target is untouched, so
 * a failure costs just the staging folder. The manifest links one run to the next by telling
 * Setup's entries from the user's. CopyIntoFolder works in place instead and backs up files before
 * overwriting them.
 */
#include "setup/install_tree.h"

#include "setup/install_folder.h"

#include "profile/file_bytes.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

constexpr const char* kManifestHeader = "# Setup manifest";
constexpr const char* kConfigFiles[] = {"syscfg.ini", "softcfg.ini", "Layers.cfg"};

// Needed before parent_path() and filename(): for "/opt/app/" these give "/opt/app" and an empty
// name, and the staging folder would end up inside the target.
std::string TrimSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A fresh folder beside target, named after it.
std::string MakeSibling(const fs::path& target, const char* tag)
{
    // For /opt/app and ".new-", mkdtemp replaces the X's in this buffer and gives a name like
    // /opt/.app.new-a1B2c3. Sharing the parent normally keeps the folder on the target's file
    // system, which rename() requires.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + tag + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// Shared by the whole recursive copy. The entries are paths relative to the source, folders with a
// trailing '/', and become the manifest lines; error holds the failure that ended the copy.
struct CopyState {
    const std::function<bool(const std::string&)>* allowCopy;
    std::vector<std::string> entries;
    std::vector<std::string> skipped;
    std::string error;
};

bool CopyEntry(const fs::path& from, const fs::path& to, const std::string& rel, CopyState& state)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(from, ec);
    // Links are tested first and recreated with the same target text, not followed, so a relative
    // or dangling link is carried over as it is.
    if (fs::is_symlink(status)) {
        fs::create_symlink(fs::read_symlink(from, ec), to, ec);
        if (ec) {
            state.error = "cannot make the link " + rel + ": " + ec.message();
            return false;
        }
        state.entries.push_back(rel);
        return true;
    }
    if (fs::is_directory(status)) {
        fs::create_directory(to, ec);
        // Owner rights are added to the source's mode, since children could not be written into a
        // folder copied as read-only.
        if (!ec)
            fs::permissions(to, status.permissions() | fs::perms::owner_all, ec);
        if (ec) {
            state.error = "cannot make the folder " + rel + ": " + ec.message();
            return false;
        }
        state.entries.push_back(rel + "/");
        std::vector<fs::path> children;
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
            children.push_back(e.path());
        if (ec) {
            state.error = "cannot read the folder " + rel + ": " + ec.message();
            return false;
        }
        std::sort(children.begin(), children.end());
        for (const fs::path& child : children) {
            const std::string name = child.filename().string();
            if (!CopyEntry(child, to / name, rel + "/" + name, state))
                return false;
        }
        return true;
    }
    if (!fs::is_regular_file(status)) {
        state.skipped.push_back(rel);
        return true;
    }
    // The first test asks whether a callback is set, as calling an empty std::function would
    // throw. A refusal by the callback ends the whole copy.
    if (*state.allowCopy && !(*state.allowCopy)(rel)) {
        state.error = "cannot copy " + rel;
        return false;
    }
    fs::copy_file(from, to, ec);
    if (!ec)
        fs::permissions(to, status.permissions(), ec);
    if (ec) {
        state.error = "cannot copy " + rel + ": " + ec.message();
        return false;
    }
    state.entries.push_back(rel);
    return true;
}

bool CopyChildren(const fs::path& source, const fs::path& staging, CopyState& state)
{
    std::error_code ec;
    std::vector<fs::path> children;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
        children.push_back(e.path());
    if (ec) {
        state.error = "cannot read " + source.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the manifest and the sequence of allowCopy
    // calls repeatable.
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children) {
        const std::string name = child.filename().string();
        if (!CopyEntry(child, staging / name, name, state))
            return false;
    }
    return true;
}

// The manifest lists neither itself nor the backups written by BackUpConfig, so at the next
// installation those backups count as user entries and are carried over.
bool WriteManifest(const fs::path& folder, const std::string& title, const std::vector<std::string>& entries)
{
    std::string text = std::string(kManifestHeader) + " " + title + " " + TimeStamp() + "\n";
    for (const std::string& e : entries)
        text += e + "\n";
    return WriteFileAtomically((folder / kManifestName).string(), text);
}

// Copies the previous installation's configuration files into staging/backup/<time>/.
bool BackUpConfig(const fs::path& old, const fs::path& staging, std::vector<std::string>& backups,
                  std::string& error)
{
    std::error_code ec;
    const fs::path backup = staging / "backup" / TimeStamp();
    for (const char* name : kConfigFiles) {
        if (!fs::is_regular_file(old / name, ec))
            continue;
        fs::create_directories(backup, ec);
        fs::copy_file(old / name, backup / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = std::string("cannot back up ") + name + ": " + ec.message();
            return false;
        }
        backups.push_back((backup / name).string());
    }
    return true;
}

// Moves what the old installation holds beyond its manifest into the new one.
void KeepUserEntries(const fs::path& old, const fs::path& fresh, const std::string& rel,
                     const std::set<std::string>& listed, std::vector<std::string>& lost)
{
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(old / rel, ec)) {
        const std::string name = e.path().filename().string();
        const std::string path = rel.empty() ? name : rel + "/" + name;
        if (path == kManifestName)
            continue;
        const bool isFolder = e.is_directory(ec) && !e.is_symlink(ec);
        // A folder from the manifest may hold user files, so it is searched rather than moved:
        // with "fonts/" and "fonts/a.shx" listed, fonts/my.shx is moved alone. A folder that is
        // not listed moves as a whole below.
        if (isFolder && listed.count(path + "/") != 0) {
            KeepUserEntries(old, fresh, path, listed, lost);
            continue;
        }
        // Listed files stay behind and go away with the old folder, even if the user edited them;
        // the names in kConfigFiles have their backup copy.
        if (listed.count(path) != 0 || listed.count(path + "/") != 0)
            continue;
        std::error_code moveError;
        const fs::file_status there = fs::symlink_status(fresh / path, moveError);
        if (fs::exists(there)) {
            // Two folders of the same name (earlier backups beside this one's) merge.
            if (isFolder && fs::is_directory(there))
                KeepUserEntries(old, fresh, path, listed, lost);
            else
                lost.push_back(path);
            continue;
        }
        fs::create_directories((fresh / path).parent_path(), moveError);
        fs::rename(e.path(), fresh / path, moveError);
        if (moveError)
            lost.push_back(path);
    }
}

} // namespace

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// No value means no usable manifest, so the folder is not treated as a previous installation; an
// empty list means a valid manifest without entries. The first line has to match just the fixed
// prefix, as title and time follow it.
std::optional<std::vector<std::string>> ReadManifest(const std::string& folder)
{
    std::string bytes;
    if (ReadFileBytes((fs::path(folder) / kManifestName).string(), bytes, 16u << 20) != ReadStatus::Ok)
        return std::nullopt;
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || line.rfind(kManifestHeader, 0) != 0)
        return std::nullopt;
    std::vector<std::string> entries;
    while (std::getline(in, line)) {
        if (!line.empty())
            entries.push_back(line);
    }
    return entries;
}

TreeResult InstallTree(const std::string& source, const std::string& folder, const std::string& title,
                       const std::function<bool(const std::string&)>& allowCopy)
{
    TreeResult result;
    const fs::path target = TrimSlash(folder);
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        result.detail = "the folder " + source + " is missing";
        return result;
    }
    const std::string staging = MakeSibling(target, ".new-");
    if (staging.empty()) {
        result.detail = "cannot make a folder beside " + target.string();
        return result;
    }
    // mkdtemp gives the folder mode 0700, which the rename would carry over; without 0755 other
    // users could not open the installed program.
    fs::permissions(staging, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec, ec);
    CopyState state{&allowCopy, {}, {}, {}};
    const std::optional<std::vector<std::string>> previous = ReadManifest(folder);
    bool ok = CopyChildren(source, staging, state);
    if (ok && previous)
        ok = BackUpConfig(target, staging, result.backups, state.error);
    if (ok && !WriteManifest(staging, title, state.entries)) {
        state.error = "cannot write the manifest";
        ok = false;
    }
    if (!ok) {
        fs::remove_all(staging, ec);
        result.detail = state.error;
        return result;
    }
    result.skipped = state.skipped;

    const bool exists = fs::exists(fs::symlink_status(target, ec));
    std::string old;
    if (exists && previous) {
        // MakeSibling reserves a unique name by creating an empty folder, which rename() may
        // replace with another folder.
        old = MakeSibling(target, ".old-");
        if (old.empty() || ::rename(target.c_str(), old.c_str()) != 0) {
            fs::remove_all(staging, ec);
            // remove() deletes no folder that has content, so this can take away just the empty
            // placeholder.
            if (!old.empty())
                fs::remove(old, ec);
            result.detail = "cannot move the previous installation aside";
            return result;
        }
    }
    // An empty folder in the way is replaced by the rename.
    if (::rename(staging.c_str(), target.c_str()) != 0) {
        // The rename also fails when the target is a filled folder without a manifest, which
        // leaves its files untouched. A previous installation that was moved aside is renamed back
        // before the staging folder is removed.
        if (!old.empty())
            ::rename(old.c_str(), target.c_str());
        fs::remove_all(staging, ec);
        result.detail = "cannot move the new files into place";
        return result;
    }
    // From here the new tree counts as installed. If user entries cannot be moved, the result
    // stays ok, but the old folder is kept and named in the detail.
    result.ok = true;
    if (!old.empty()) {
        const std::set<std::string> listed(previous->begin(), previous->end());
        std::vector<std::string> lost;
        KeepUserEntries(old, target, "", listed, lost);
        if (lost.empty()) {
            fs::remove_all(old, ec);
        } else {
            result.detail = "the previous installation is kept in " + old + ", since these could not be moved: ";
            for (const std::string& l : lost)
                result.detail += l + " ";
        }
    }
    return result;
}

bool CopyIntoFolder(const std::string& source, const std::string& destination, std::vector<std::string>& written,
                    std::string& error)
{
    std::error_code ec;
    bool ok = true;
    const fs::path from(source);
    const fs::path to(destination);
    // Files are merged one by one without staging, so those already copied stay after a failure.
    // increment(ec) reports read errors through ec instead of throwing. A folder is visited before
    // its contents, so it can be created in time.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(from);
        const fs::path out = to / rel;
        std::error_code e;
        if (it->is_symlink(e))
            continue;
        if (it->is_directory(e)) {
            fs::create_directories(out, e);
            continue;
        }
        if (!it->is_regular_file(e))
            continue;
        std::string now;
        std::string old;
        std::error_code probe;
        // A file with identical content is skipped and not added to written. One that differs or
        // cannot be read is first copied to a name ending in .bak- and the time.
        if (fs::exists(fs::symlink_status(out, probe))) {
            if (ReadFileBytes(it->path().string(), now) == ReadStatus::Ok &&
                ReadFileBytes(out.string(), old) == ReadStatus::Ok && now == old)
                continue;
            fs::copy_file(out, out.string() + ".bak-" + TimeStamp(), fs::copy_options::overwrite_existing, e);
        }
        // If the backup failed, e still holds its error, and the existing file must not be
        // overwritten.
        if (!e)
            fs::copy_file(it->path(), out, fs::copy_options::overwrite_existing, e);
        if (e) {
            ok = false;
            error += "cannot write " + out.string() + ": " + e.message() + "; ";
            continue;
        }
        written.push_back(out.string());
    }
    if (ec) {
        error += "cannot read " + source + ": " + ec.message();
        return false;
    }
    return ok;
}

} // namespace qm::setup
