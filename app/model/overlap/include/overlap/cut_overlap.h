// The overlap of closed cut paths: after coming back to its start, the laser
// runs on along the beginning of the outline for a set distance.
#pragma once

#include "rings/path_ring.h"

// Gives every closed object of the ring (ends less than 0.0001 apart on both
// axes) its overlap of `distance` mm, appended as plain straight segments; its
// last end is first snapped onto its start. Sets each object's closed flag.
// Does nothing for a null ring or a distance that is not finite and > 0;
// an outline too short to carry the distance in kMaxOverlapLaps laps
// (a zero-length one among them) gets no overlap.
void AddCutOverlap(PathObject* ring, double distance);

inline constexpr double kMaxOverlapLaps = 1e5;
