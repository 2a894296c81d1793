// The values of the array-copy dialog while it is open, which selected
// shapes draw as a preview of the copies: column and row counts (their signs
// give the directions), the gaps added to the selection's size for the
// pitches, and the shifts of odd rows (x) and odd columns (y). All zero
// while the dialog is closed. With blockOnly (too many copies to draw) the
// outline of the whole block stands for them.
#pragma once

struct ArrayCopyPreview {
    int columns = 0;
    int rows = 0;
    double xGap = 0.0;
    double yGap = 0.0;
    double rowShift = 0.0;
    double columnShift = 0.0;
    bool blockOnly = false;
};

extern ArrayCopyPreview g_ArrayCopyPreview;
