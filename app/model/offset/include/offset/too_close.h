// The distance test of offset results against their source.
#pragma once

#include "path2d/geometry.h"

#include <span>

class CShape;

// Distance from q to the segment a-b, in doubles.
double DistanceToSegment(qm::PointF q, qm::PointF a, qm::PointF b);

// The nearest a result may come to its source at this offset distance:
// distance - max(0.02 x distance, 0.02).
double TooCloseLimit(float distance);

// True when some point comes nearer than TooCloseLimit to the polyline
// through `vertices` (segment k - 1 to k).
bool IsPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance);

// The same for the shape's path flattened at 0.01.
bool IsOffsetTooClose(const CShape& shape, std::span<const qm::PointF> vertices, float distance);
