/*
 * Pushes a frame through the two supplied operations until every byte is taken, the device fails
 * or the deadline passes.
 */
#include "platform/write_loop.h"

#include <cerrno>

namespace qm {

WriteOutcome WriteWithin(const WriteOps& ops, std::span<const std::uint8_t> bytes,
                         std::chrono::milliseconds budget)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + budget;
    WriteOutcome out;
    while (out.written < bytes.size()) {
        const long n = ops.write_some(bytes.data() + out.written, bytes.size() - out.written);
        if (n > 0) {
            out.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            out.device_lost = true;
            break;
        }
        // A write that takes 0 bytes is handled like a full queue. The time left is cut to whole
        // milliseconds, so a remainder under 1 ms ends the loop with the bytes counted so far.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !ops.wait_writable(static_cast<int>(left.count())))
            break;
    }
    return out;
}

} // namespace qm
