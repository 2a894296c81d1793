/*
 * Runs the write loop against scripted operations instead of a device. Each case lists the results
 * of successive writes and waits; the lambdas take them off two queues in order, so a call too
 * many is reported and a step left over fails the final check. The frame is 100 bytes in every
 * case, and the expected count is the sum of the positive write results.
 */
#include "platform/write_loop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <vector>

namespace {

// One scripted step: what a write call does, or whether a wait finds room.
struct Step {
    long result; // bytes taken, or -1
    int error;   // errno when result is -1
};

struct Case {
    const char* name;
    std::vector<Step> writes;
    std::vector<bool> waits;
    std::size_t written;
    bool lost;
};

TEST(WriteWithinBudget, FullQueuesWaitErrorsStop)
{
    const Case cases[] = {
        {"all at once", {{100, 0}}, {}, 100, false},
        {"in pieces", {{30, 0}, {70, 0}}, {}, 100, false},
        {"interrupted, then all", {{-1, EINTR}, {100, 0}}, {}, 100, false},
        {"queue full, room comes", {{40, 0}, {-1, EAGAIN}, {60, 0}}, {true}, 100, false},
        {"queue full until the budget ends", {{40, 0}, {-1, EAGAIN}}, {false}, 40, false},
        {"nothing taken within the budget", {{-1, EAGAIN}}, {false}, 0, false},
        {"device gone at once", {{-1, EIO}}, {}, 0, true},
        {"device gone midway", {{25, 0}, {-1, ENXIO}}, {}, 25, true},
    };
    for (const Case& c : cases) {
        std::deque<Step> writes(c.writes.begin(), c.writes.end());
        std::deque<bool> waits(c.waits.begin(), c.waits.end());
        qm::WriteOps ops;
        ops.write_some = [&](const std::uint8_t*, std::size_t) -> long {
            if (writes.empty()) {
                ADD_FAILURE() << c.name << ": unexpected write";
                // An error other than a full queue ends the loop, so a script that has run out
                // cannot keep it going.
                errno = EIO;
                return -1;
            }
            const Step s = writes.front();
            writes.pop_front();
            // Set last, because the loop looks at errno as soon as a write returns -1.
            errno = s.error;
            return s.result;
        };
        ops.wait_writable = [&](int ms) {
            // The loop stops by itself when no time is left, so it must not ask for a wait of
            // zero.
            EXPECT_GT(ms, 0) << c.name;
            if (waits.empty()) {
                ADD_FAILURE() << c.name << ": unexpected wait";
                return false;
            }
            const bool room = waits.front();
            waits.pop_front();
            return room;
        };
        const std::vector<std::uint8_t> frame(100, 0xA5);
        const qm::WriteOutcome out = qm::WriteWithin(ops, frame, std::chrono::milliseconds(2000));
        EXPECT_EQ(out.written, c.written) << c.name;
        EXPECT_EQ(out.device_lost, c.lost) << c.name;
        EXPECT_TRUE(writes.empty() && waits.empty()) << c.name << ": script not used up";
    }
}

} // namespace
