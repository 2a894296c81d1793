// How the open dialog's preview pane fits a drawing: a 5-pixel margin on
// every side, the drawing centred at the largest scale that fits.
#pragma once

#include "path2d/geometry.h"

namespace qm {

struct PreviewFit {
    bool draw = false; // false: the pane shows its frame only
    double scale = 1.0;
    int originX = 0;   // device position of model (0, 0)
    int originY = 0;
};

// A pane under 10 pixels either way draws nothing. A zero width or height
// scales by the other extent; a single point is centred at scale 1.
PreviewFit FitPreview(int paneWidth, int paneHeight, const RectF& bounds);

} // namespace qm
