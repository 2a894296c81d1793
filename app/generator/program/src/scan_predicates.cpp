/*
 * Compares scan segments by axis, direction and line coordinate. The public tests build on one
 * another: a continued line is a same-line pair whose end and start points also meet.
 */
#include "program/scan_predicates.h"

namespace {

enum class Axis { Vertical, Horizontal, Neither };

Axis AxisOf(const PathSegment& s)
{
    // X is tested first, so a segment of zero length counts as vertical.
    if (s.startX == s.endX)
        return Axis::Vertical;
    if (s.startY == s.endY)
        return Axis::Horizontal;
    return Axis::Neither;
}

int DirectionOf(const PathSegment& s, Axis axis)
{
    const double delta = axis == Axis::Vertical ? s.endY - s.startY : s.endX - s.startX;
    // A zero delta gives -1, so a zero-length segment can match only segments running toward
    // smaller y.
    return delta > 0.0 ? 1 : -1;
}

double LineOf(const PathSegment& s, Axis axis)
{
    return axis == Axis::Vertical ? s.startX : s.startY;
}

} // namespace

bool IsVerticalSegment(const PathSegment& s)
{
    return s.startX == s.endX;
}

bool IsSameScanLine(const PathSegment& a, const PathSegment& b)
{
    const Axis axis = AxisOf(a);
    if (axis == Axis::Neither || AxisOf(b) != axis)
        return false;
    return DirectionOf(a, axis) == DirectionOf(b, axis) && LineOf(a, axis) == LineOf(b, axis);
}

bool IsContinuedScanLine(const PathSegment& a, const PathSegment& b)
{
    return IsSameScanLine(a, b) && a.endX == b.startX && a.endY == b.startY;
}
