// What the wait dialog shows, tick by tick: the bar follows the job's
// progress one sample late and creeps forward by one unit each time the
// marks behind the message wrap while the computation stands still;
// downloads show the transfer fraction and no marks.
#pragma once

struct WaitTickState {
    double shownProgress = 0.0; // what the bar shows
    double lastProgress = 0.0;  // the job's progress at the previous tick
    int markerCount = 1;        // marks to show at the next tick, 1 to 5
    int bar = 0;                // bar position, 0 to 100
    int marks = 1;              // " *" marks behind the message; 0 for downloads
};

// One tick of the dialog's timer: `progress` is the job's progress, the
// fraction that of the link's transfer.
WaitTickState WaitTick(WaitTickState state, double progress, float downloadFraction, bool isDownload);

// The dialog's timer: 200 ms, 100 ms for downloads.
int WaitTimerMs(bool isDownload);
