/*
 * Loads a profile file on first use, serves lookups from memory and writes changes back on Flush.
 * Lookups and Set go through Document, which reads the disk once and keeps the outcome, so a file
 * that failed to read stays unusable for this object.
 */
#include "profile/profile_file.h"

#include "profile/file_bytes.h"

namespace qm {

const ProfileDocument* ProfileFile::Document()
{
    if (path_.empty())
        return nullptr;
    if (state_ == State::NotRead) {
        std::string bytes;
        const ReadStatus status = ReadFileBytes(path_, bytes);
        // A missing file counts as read and gives an empty document, so Set and Flush can create
        // it.
        state_ = status == ReadStatus::Failed ? State::Unreadable : State::Read;
        doc_ = ProfileDocument::Parse(bytes);
    }
    return state_ == State::Read ? &doc_ : nullptr;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key)
{
    const ProfileDocument* doc = Document();
    return doc ? doc->Get(section, key) : std::nullopt;
}

std::vector<std::string> ProfileFile::SectionLines(std::string_view section)
{
    const ProfileDocument* doc = Document();
    return doc ? doc->SectionLines(section) : std::vector<std::string>{};
}

std::vector<std::string> ProfileFile::SectionNames()
{
    const ProfileDocument* doc = Document();
    return doc ? doc->SectionNames() : std::vector<std::string>{};
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!Document() || !doc_.Set(section, key, value))
        return false;
    dirty_ = true;
    return true;
}

bool ProfileFile::Flush()
{
    if (!dirty_)
        return true;
    if (!WriteFileAtomically(path_, doc_.Serialize()))
        return false;
    // Cleared after a successful write; a failed one leaves the changes pending for another Flush.
    dirty_ = false;
    return true;
}

} // namespace qm
