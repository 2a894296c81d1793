// Laying out the program folder: the shipped tree is copied into a staging
// folder beside the install folder and renamed into place, so a failure
// leaves a previous installation whole. A manifest in the install folder
// lists what Setup put there; only such a folder is ever replaced.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::setup {

struct TreeResult {
    bool ok = false;
    std::string detail;               // what failed, or what was done
    std::vector<std::string> backups; // files saved before they were replaced
    std::vector<std::string> skipped; // source entries that are neither files, folders nor links
};

// The manifest's relative paths (folders end in '/'); nothing when the file
// is missing or its first line is not Setup's.
std::optional<std::vector<std::string>> ReadManifest(const std::string& folder);

// Copies the tree at source (modes kept, symbolic links recreated and never
// followed) into a staging folder and puts it in place of folder (with a
// trailing '/'). A previous installation's configuration files are backed
// up into backup/<time>/ first, and the entries it holds that its manifest
// does not list stay. allowCopy may refuse a file (a test seam).
TreeResult InstallTree(const std::string& source, const std::string& folder, const std::string& title,
                       const std::function<bool(const std::string&)>& allowCopy);

// Copies the files of source into the existing folder destination, making
// subfolders as needed; a file there that differs is first copied to
// "<name>.bak-<time>". The paths written go to written. False when any
// copy failed (the others are still made).
bool CopyIntoFolder(const std::string& source, const std::string& destination, std::vector<std::string>& written,
                    std::string& error);

// "yyyymmdd-hhmmss" of the local time now.
std::string TimeStamp();

} // namespace qm::setup
