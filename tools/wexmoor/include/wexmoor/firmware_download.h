// The firmware download on a thread of its own. The thread gets the handle
// and the path, runs the download and stores its result; the GUI thread
// starts it, polls for the result, joins it and does everything else.
#pragma once

#include "zentrac/zentrac.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace qm::wexmoor {

class FirmwareDownload {
public:
    // Called on the thread with a non-zero result.
    using ErrorTrace = std::function<void(int result)>;

    FirmwareDownload() = default;
    ~FirmwareDownload();
    FirmwareDownload(const FirmwareDownload&) = delete;
    FirmwareDownload& operator=(const FirmwareDownload&) = delete;

    // Busy from here until the result is taken; false (and not busy) when
    // busy already or the thread cannot be started. A null handle gives 1.
    bool Start(ControllerHandle handle, const std::string& path, ErrorTrace trace);
    bool Busy() const { return busy_.load(std::memory_order_acquire); }
    // The result of a finished download, once; the thread is joined.
    std::optional<int> TakeResult();

private:
    std::atomic<bool> busy_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> result_{0};
    std::thread thread_;
};

} // namespace qm::wexmoor
