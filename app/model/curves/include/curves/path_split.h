// Cutting one figure of a path in two at a point of its outline, as the
// snip tool does: the figure is flattened and the pieces are open
// polylines; the path's other figures stay together with their curves.
#pragma once

#include "path2d/path.h"

#include <optional>

struct PathSplit {
    qm::Path first;  // from the figure's start to the cut; empty when under two distinct points
    qm::Path second; // from the cut to the figure's end (and round to its start when closed)
    qm::Path rest;   // the other figures
};

// The path in millimetres at `scale` millimetres per pixel, (x, y) a view
// point. Flattens at 0.05 mm and cuts the first segment whose 3-pixel band
// holds the point: across a steep segment at the clicked y, else at the
// clicked x. Nothing when no segment is hit or the cut would leave the path
// as it was (an open figure cut at one of its ends).
std::optional<PathSplit> SplitPathAt(const qm::Path& path, double scale, int x, int y);
