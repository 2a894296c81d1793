/*
 * Works out the bar and the marks of the wait display for one timer tick, from the previous state
 * alone. A download shows its true percentage; other jobs show a bar that trails the reported
 * progress.
 */
#include "workthread/wait_tick.h"

#include <cmath>

WaitTickState WaitTick(WaitTickState s, double progress, float downloadFraction, bool isDownload)
{
    if (isDownload) {
        const float percent = downloadFraction * 100.0f;
        s.bar = std::isfinite(percent) && percent > 0.0f ? static_cast<int>(percent < 100.0f ? percent : 100.0f) : 0;
        s.marks = 0;
        return s;
    }
    // The bar jumps to the previous report, not the new one: reports of 10 and then 30 put it at
    // 10.
    if (progress > s.lastProgress)
        s.shownProgress = s.lastProgress;
    s.lastProgress = progress;
    const double shown = s.shownProgress;
    s.bar = shown > 0.0 ? static_cast<int>(shown < 100.0 ? shown : 100.0) : 0;
    s.marks = s.markerCount;
    // The marks run from 1 to 5 and start again; at each wrap the bar creeps up by 1 while it is
    // behind, about once a second at 200 ms a tick.
    if (++s.markerCount == 6) {
        s.markerCount = 1;
        if (progress > s.shownProgress)
            s.shownProgress += 1.0;
    }
    return s;
}

int WaitTimerMs(bool isDownload) { return isDownload ? 100 : 200; }
