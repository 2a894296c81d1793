// The listing of the work programs stored in the controller, made on the
// link's thread and taken piece by piece on the UI thread, so that rows show
// while the rest are still being asked for.
#pragma once

#include "zentrac/zentrac.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

// The first file and up to 1000 further ones.
inline constexpr int kMaxListedFiles = 1001;

struct ProgramFileRow {
    std::string name; // the controller's bytes
    std::int32_t size = 0;
};

class ProgramListing {
public:
    struct Piece {
        std::vector<ProgramFileRow> rows; // since the last Take
        bool currentKnown = false;
        std::string current;
        bool done = false;
        int result = 0;
    };

    void SetCurrent(std::string name);
    void Add(ProgramFileRow row);
    void Finish(int result);
    Piece Take();

    // Asks the listing to end after its current exchange.
    void Stop() { stop_.store(true); }
    bool Stopped() const { return stop_.load(); }

private:
    std::mutex mutex_;
    Piece piece_;
    std::atomic<bool> stop_{false};
};

// The current program's name (when the controller tells it), then the
// files in order until the list ends, an exchange fails, 1001 rows are in
// or the listing is stopped. Returns 0, or the error of the first file's
// query (and then there are no rows).
int ListProgramFiles(ControllerHandle link, ProgramListing& listing);

// Equal bytes, ASCII letters compared without case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace machine
