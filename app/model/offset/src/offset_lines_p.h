// Where the offset lines of two consecutive edges meet, for the corner walk.
#pragma once

#include "corner_walk_p.h"
#include "offset_geometry_p.h"

#include <cmath>

namespace offset_detail {

// MeetOffsetLines for the meeting `m` that IntersectOffsetLines found on a
// cross product under 0.00001.
LineMeeting MeetNearlyParallel(const SegmentF& a, const SegmentF& b, const OffsetEdge& edgeA, const OffsetEdge& edgeB,
                               LineMeeting m);

// IntersectOffsetLines(a, b), unless it takes the lines as parallel only
// because a segment is too short to show its direction: its test is on the
// plain cross product, and a segment that the corner before it shortened to
// almost a point looks parallel to anything. At a sharp outer corner its
// middle of A1 and B0 then cuts the corner short, inside the distance: the
// corner goes to where the lines cross, in the directions of their source
// segments, when that is an outer corner too. A segment shortened to a point
// (0.0001 a axis) cannot tell before from beyond (its positions would make a
// fold-back of an outer corner): its corner is read entirely on the source
// directions. Lines whose directions are parallel within 1e-5, and every
// other case, stay as found.
inline LineMeeting MeetOffsetLines(const SegmentF& a, const SegmentF& b, const OffsetEdge& edgeA,
                                   const OffsetEdge& edgeB)
{
    double linesCross = 0.0;
    const LineMeeting m = IntersectOffsetLines(a, b, linesCross);
    return std::fabs(linesCross) >= 0.00001 ? m : MeetNearlyParallel(a, b, edgeA, edgeB, m);
}

} // namespace offset_detail
