// Writing one whole frame to a non-blocking device within a time budget.
//
// A full output queue (EAGAIN) is not a failure: the loop waits until the
// device takes bytes again or the budget is spent. Any other error means the
// device is gone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace qm {

struct WriteOutcome {
    std::size_t written = 0;
    bool device_lost = false; // the device refused with an error other than "full"
};

struct WriteOps {
    // One write: bytes taken, or -1 with errno set.
    std::function<long(const std::uint8_t* data, std::size_t size)> write_some;
    // Waits up to the given milliseconds for room; false when none came.
    std::function<bool(int ms)> wait_writable;
};

WriteOutcome WriteWithin(const WriteOps& ops, std::span<const std::uint8_t> bytes,
                         std::chrono::milliseconds budget);

} // namespace qm
