/*
 * Keeps the recent files in memory and mirrors them to the registry. Load fills the list once at
 * the start; Add and Remove change it in memory and then rewrite the stored slots through Store.
 */
#include "startup/recent_file_list.h"

#include "startup/startup_config.h"

#include <algorithm>

namespace {

const std::string& RecentKey()
{
    static const std::string key = std::string(kProfileKey) + "\\Recent File List";
    return key;
}

std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

} // namespace

void RecentFileList::Load()
{
    entries_.clear();
    for (std::size_t i = 0; i < kSize; ++i) {
        const auto value = registry_.GetString(qm::kUserRoot, RecentKey(), EntryName(i));
        // Gaps close up: stored values "/a", "", "/a", "/b" load as "/a", "/b".
        if (value && !value->empty() && std::find(entries_.begin(), entries_.end(), *value) == entries_.end())
            entries_.push_back(*value);
    }
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Dropping the old place first keeps entries unique, so re-adding a listed path does not push
    // out the oldest.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kSize)
        entries_.resize(kSize);
    Store();
}

void RecentFileList::Remove(const std::string& path)
{
    const auto old = entries_.size();
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
    if (entries_.size() != old)
        Store();
}

void RecentFileList::Store()
{
    // Writes all four slots, blanking those past the end; otherwise a removed path would come back
    // at the next Load.
    for (std::size_t i = 0; i < kSize; ++i)
        registry_.SetString(qm::kUserRoot, RecentKey(), EntryName(i), i < entries_.size() ? entries_[i] : "");
}
