// The recent-file list: the newest entries first, at most four, kept in the
// registry as File1..File4 under the program's profile key.
#pragma once

#include "platform/registry.h"

#include <string>
#include <vector>

class RecentFileList {
public:
    static constexpr std::size_t kSize = 4;

    explicit RecentFileList(qm::Registry& registry) : registry_(registry) {}

    // Reads File1..File4; empty values and repeats are left out.
    void Load();
    // Puts the path first (moving it up when listed) and stores the list.
    void Add(const std::string& path);
    // Removes the path when listed and stores the list.
    void Remove(const std::string& path);

    const std::vector<std::string>& Entries() const { return entries_; }

private:
    void Store();

    qm::Registry& registry_;
    std::vector<std::string> entries_;
};
