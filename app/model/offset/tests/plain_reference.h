// The crossing search and the distance test as plain loops over every
// pair, with nodes inserted into a sorted list behind equal ones, and the
// side test on angles: the references the fast forms must match exactly.
#pragma once

#include "../src/meeting_segments_p.h"
#include "offset/crossings.h"

#include <span>
#include <vector>

namespace offset_test {

std::vector<CrossingNode> PlainCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side);
// Every pair (outline, segment) before (outline, segment) in that order.
std::vector<offset_detail::SegmentPair> PlainMeetingSegments(std::span<const std::vector<qm::PointF>> outlines,
                                                            double margin);
bool PlainPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance);
// The side test of a polyline as the sum of the angles it turns around its probe.
int PlainLeftSideOutside(std::span<const qm::PointF> points, bool closed);

} // namespace offset_test
