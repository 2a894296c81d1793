// A wait dialog without a window for the worker tests: it opens the
// session, ticks every 2 ms and presses Cancel when asked to.
#pragma once

#include "workthread/job_starter.h"
#include "workthread/wait_session.h"
#include "workthread/work_thread.h"

#include <chrono>
#include <functional>
#include <thread>

namespace worker_test {

class PollingDialog final : public WaitDialogHost {
public:
    // Asked before every tick; true presses Cancel.
    std::function<bool(const WaitSession&)> pressCancel;
    int ticks = 0;
    bool barShown = false;

    void Run(WaitSession& session, bool showBar) override
    {
        barShown = showBar;
        session.Open();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (pressCancel && pressCancel(session) && session.Cancel())
                return;
            ++ticks;
            if (session.Tick())
                return;
        }
    }
};

// Waits until pred holds, at most 10 s.
inline bool WaitFor(const std::function<bool()>& pred)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace worker_test
