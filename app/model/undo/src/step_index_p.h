// Where the ids a step looks up stand while it is replayed: the object's
// place in the document, the step's deleted entry waiting to go back and
// the object's follower as the list stood.
// A step's ids mostly lie close together, so they index a flat array of one
// slot per id, read in id order; a step whose ids are spread widely hashes
// them. The history keeps one index from step to step, so once it has grown
// to the largest step a replay allocates nothing for it.
#pragma once

#include "id_table_p.h"
#include "shape/shape_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IdPlace {
    static constexpr int kNoFollower = INT32_MIN;

    POSITION at = nullptr;       // the object of this id in the document
    std::uint32_t waiting = 0;   // 1 + the step's index of its deleted entry not yet back, 0 for none
    int follower = kNoFollower;  // the id that followed it, kept when that object left the list first
};

class StepIndex {
public:
    // Ready for `lookups` ids in [low, high]; ids outside the range are
    // neither stored nor found. A place stays where it is while no more
    // than `places` are made. The old places are cleared by the first
    // look-up, so a replay that needs none leaves them alone.
    void Reset(int low, int high, std::size_t lookups, std::size_t places)
    {
        low_ = low;
        high_ = high;
        span_ = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
        flat_ = low <= high && span_ <= 4 * std::uint64_t{lookups} + 64;
        places_ = places;
        stale_ = true;
    }

    // The place of id, made empty when new; null outside the range.
    IdPlace* Place(int id)
    {
        if (id < low_ || id > high_)
            return nullptr;
        if (stale_) [[unlikely]]
            Clean();
        return flat_ ? &slots_[static_cast<std::size_t>(id - low_)] : hashed_.emplace(id);
    }

    // The place of id, or null when none was made.
    IdPlace* Find(int id)
    {
        if (id < low_ || id > high_)
            return nullptr;
        if (stale_) [[unlikely]]
            Clean();
        return flat_ ? &slots_[static_cast<std::size_t>(id - low_)] : hashed_.find(id);
    }

private:
    // Clears the places of the last replay.
    void Clean();

    int low_ = 0;
    int high_ = -1;
    bool flat_ = true;
    bool stale_ = false;
    std::uint64_t span_ = 0;
    std::size_t places_ = 0;
    std::vector<IdPlace> slots_;
    IdTable<IdPlace> hashed_;
};

// What a replay works with, kept by the history from step to step.
struct ReplayTables {
    StepIndex index;
    std::vector<std::uint32_t> chain; // deleted entries going back one after another, by index
};
