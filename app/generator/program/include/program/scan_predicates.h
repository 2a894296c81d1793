// Tests on engraving scan segments; all comparisons are exact.
#pragma once

#include "rings/path_ring.h"

// Start x equals end x.
bool IsVerticalSegment(const PathSegment& s);
// Both axis-parallel, same orientation and direction, on the same line.
bool IsSameScanLine(const PathSegment& a, const PathSegment& b);
// IsSameScanLine, and b starts exactly where a ends.
bool IsContinuedScanLine(const PathSegment& a, const PathSegment& b);
