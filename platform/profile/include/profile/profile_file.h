// One profile file: read once into memory, changed there, and written back
// in one atomic replacement by Flush.
//
// An empty path means no file: reads find nothing and writes fail. A file
// that exists but cannot be read is never overwritten.
#pragma once

#include "profile/profile_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    std::optional<std::string> Get(std::string_view section, std::string_view key);
    std::vector<std::string> SectionLines(std::string_view section);
    std::vector<std::string> SectionNames();
    // Changes the document in memory; false when there is no usable file or
    // the names are not valid (see ProfileDocument::Set).
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Writes pending changes; true when there were none or they were written.
    bool Flush();
    bool HasPendingChanges() const { return dirty_; }

private:
    enum class State { NotRead, Read, Unreadable };
    const ProfileDocument* Document();

    std::string path_;
    ProfileDocument doc_;
    State state_ = State::NotRead;
    bool dirty_ = false;
};

} // namespace qm
