// Segment geometry of offset contours, on float points. Positions along a
// segment are read on its dominant axis: x when |dx| >= |dy|, else y.
#pragma once

#include "path2d/geometry.h"

struct SegmentF {
    qm::PointF start;
    qm::PointF end;
};

// Where two offset lines meet: `point`, and its positions on A and on B as
// PointPositionOnSegment gives them.
struct LineMeeting {
    qm::PointF point;
    int onA = 0;
    int onB = 0;
};

// The meeting point of the infinite lines through A and B; when they are
// (nearly) parallel, |cross| < 0.00001, the middle of A's end and B's start.
LineMeeting IntersectOffsetLines(const SegmentF& a, const SegmentF& b);

// -1 when the point lies before the segment's start, +1 beyond its end,
// 0 within its range.
int PointPositionOnSegment(const SegmentF& s, qm::PointF p);

// True when the point lies within the segment's range widened by 1e-10 at
// both ends, but not on its start: a crossing at a segment's start belongs
// to the previous segment.
bool IsPointOnSegment(const SegmentF& s, double x, double y);

// The fraction of the way from the segment's start to its end.
double SegmentParameter(const SegmentF& s, qm::PointF p);

// A crossing of two segments, found in doubles.
struct SegmentCrossing {
    qm::PointF point;
    int flag = 0; // the crossing flag for A; B's is the opposite
};

// True (with the crossing) when the segments cross within both. The flag
// tells on which side B leaves A: cross(dA, dB) > 0 for side 1, <= 0 for
// side 0.
bool IntersectSegments(const SegmentF& a, const SegmentF& b, int side, SegmentCrossing& crossing);
