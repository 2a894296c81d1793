// The wait dialog's logic without its window: opening starts the job; each
// tick of its timer and its Cancel button say whether it closes. The dialog
// closes at the first tick after the job's end, with result 1. Cancel while
// the job runs asks it to stop and keeps the dialog open until it has
// ended, then closes with result 0; Cancel after the job's end closes with
// result 1. The builders' abort flag acts as Cancel.
#pragma once

#include "workthread/wait_tick.h"

#include <cstdint>
#include <functional>

class CWorkThread;

class WaitSession {
public:
    // fraction: the link's transfer fraction, read at download ticks.
    WaitSession(CWorkThread& worker, std::function<float()> fraction = {});

    // Resets done, close-when-done and the result, then starts the job.
    void Open();
    // True when the dialog closes now.
    bool Tick();
    bool Cancel();

    bool CancelEnabled() const { return cancelEnabled_; }
    bool IsDownload() const { return download_; }
    int Result() const { return result_; }
    const WaitTickState& Shown() const { return shown_; }

private:
    bool JobEnded() const;
    bool CancelAction();

    CWorkThread& worker_;
    std::function<float()> fraction_;
    std::uint64_t generation_ = 0;
    WaitTickState shown_;
    bool download_ = false;
    bool cancelEnabled_ = false;
    bool cancelAsked_ = false;
    bool done_ = false;
    bool closeWhenDone_ = true;
    int result_ = 0;
};
