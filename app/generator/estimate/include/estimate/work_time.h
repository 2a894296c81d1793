// Work-time estimate of moves with a trapezoidal speed profile: accelerate
// at a up to v, run at v, brake at a to a stop. With lengths in mm, speeds in
// mm/s and accelerations in mm/s^2 the results are seconds. A speed or an
// acceleration that is not above 0 (or not finite) gives 0, never inf or NaN.
#pragma once

#include "rings/path_ring.h"

// The time of one straight run of length L.
float EstimateRunTime(float L, float v, float a);
// The time of an object's segment ring, split into runs at turns where a
// component of the unit direction changes by more than 1.0.
float EstimatePathTime(const PathObject* object, float v, float a);
