/*
 * Checks the predicates that tell whether two segments lie on one scan line and whether the second
 * carries on from the first. Each table row holds a pair of segments with both expected answers. A
 * gap keeps "same" but loses "continued", and a change of direction loses both.
 */
#include "program/scan_predicates.h"

#include <gtest/gtest.h>

namespace {

// Sets only the two end points, so the predicates under test must need nothing else of a segment.
PathSegment Seg(double x0, double y0, double x1, double y1)
{
    PathSegment s;
    s.startX = x0;
    s.startY = y0;
    s.endX = x1;
    s.endY = y1;
    return s;
}

TEST(ScanPredicates, SameAndContinuedScanLines)
{
    struct Case {
        PathSegment a, b;
        bool same, continued;
    };
    const Case cases[] = {
        {Seg(0, 1, 2, 1), Seg(2, 1, 5, 1), true, true},    // horizontal, touching
        {Seg(0, 1, 2, 1), Seg(3, 1, 5, 1), true, false},   // gap
        {Seg(0, 1, 2, 1), Seg(5, 1, 3, 1), false, false},  // opposite direction
        {Seg(0, 1, 2, 1), Seg(2, 1.5, 5, 1.5), false, false},
        {Seg(4, 0, 4, 2), Seg(4, 2, 4, 3), true, true},    // vertical
        {Seg(4, 0, 4, 2), Seg(4.0000001, 2, 4.0000001, 3), false, false},
        {Seg(0, 0, 1, 1), Seg(1, 1, 2, 2), false, false},  // neither axis
        {Seg(3, 3, 3, 3), Seg(3, 3, 3, 1), true, true},    // a point is vertical, direction -1
        {Seg(3, 3, 3, 3), Seg(3, 3, 3, 5), false, false},
        {Seg(0, 1, 2, 1), Seg(2, 1, 2, 4), false, false},  // horizontal then vertical
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameScanLine(c.a, c.b), c.same) << c.a.startX << ',' << c.a.startY;
        EXPECT_EQ(IsContinuedScanLine(c.a, c.b), c.continued) << c.a.startX << ',' << c.a.startY;
    }
    EXPECT_TRUE(IsVerticalSegment(Seg(3, 3, 3, 3)));
    EXPECT_FALSE(IsVerticalSegment(Seg(0, 1, 2, 1)));
}

} // namespace
