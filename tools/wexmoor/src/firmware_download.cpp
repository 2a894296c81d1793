/*
 * Runs one download at a time and passes its result between threads through atomics. Start claims
 * busy_, the thread stores result_ and then done_, and TakeResult joins the thread before it frees
 * busy_ for the next Start.
 */
#include "wexmoor/firmware_download.h"

#include <system_error>
#include <utility>

namespace qm::wexmoor {

FirmwareDownload::~FirmwareDownload()
{
    if (thread_.joinable())
        thread_.join();
}

bool FirmwareDownload::Start(ControllerHandle handle, const std::string& path, ErrorTrace trace)
{
    // The exchange tests and claims in one step, so two callers cannot both go on.
    if (busy_.exchange(true, std::memory_order_acq_rel))
        return false;
    done_.store(false, std::memory_order_relaxed);
    result_.store(0, std::memory_order_relaxed);
    try {
        thread_ = std::thread([this, handle, path, trace = std::move(trace)] {
            const int result = handle != nullptr ? QMXDownFirmWare2(handle, path.c_str()) : 1;
            if (result != 0 && trace)
                trace(result);
            // The result must be stored before done_: the release here pairs with the acquire in
            // TakeResult, which makes the result visible there.
            result_.store(result, std::memory_order_relaxed);
            done_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        busy_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

std::optional<int> FirmwareDownload::TakeResult()
{
    if (!done_.load(std::memory_order_acquire))
        return std::nullopt;
    thread_.join();
    done_.store(false, std::memory_order_relaxed);
    const int result = result_.load(std::memory_order_relaxed);
    // Freed last, after the join, because Start assigns to thread_ and assigning over a joinable
    // thread ends the program.
    busy_.store(false, std::memory_order_release);
    return result;
}

} // namespace qm::wexmoor
