// The segment rules the corner walk and the crossing cut rest on.
#include "../src/coincident_points_p.h"
#include "../src/offset_lines_p.h"
#include "offset/offset_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OffsetGeometry, MeetingOfOffsetLines)
{
    struct Case {
        const char* name;
        SegmentF a, b;
        qm::PointF point;
        int onA, onB;
    };
    const Case cases[] = {
        {"inner corner, within both", {{0, 5}, {100, 5}}, {{95, 0}, {95, 100}}, {95, 5}, 0, 0},
        {"outer corner, beyond A and before B", {{0, -5}, {100, -5}}, {{105, 0}, {105, 100}}, {105, -5}, 1, -1},
        {"before A: a fold-back", {{10, 0}, {20, 0}}, {{5, 5}, {5, 10}}, {5, 0}, -1, -1},
        {"beyond B: a fold-back", {{0, 0}, {10, 0}}, {{5, -10}, {5, -5}}, {5, 0}, 0, 1},
        // Parallel lines meet at the middle of A's end and B's start.
        {"parallel", {{0, 0}, {10, 0}}, {{12, 2}, {20, 2}}, {11, 1}, 1, -1},
        {"antiparallel", {{0, 0}, {10, 0}}, {{10, 4}, {0, 4}}, {10, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        const LineMeeting m = IntersectOffsetLines(c.a, c.b);
        EXPECT_EQ(m.point, c.point) << c.name;
        EXPECT_EQ(m.onA, c.onA) << c.name;
        EXPECT_EQ(m.onB, c.onB) << c.name;
    }
}

TEST(OffsetGeometry, CornerAfterASegmentShortenedToAPoint)
{
    // B's line crosses A's at (1.5, 0), 30 degrees up: an outer corner,
    // beyond A and before B. A was shortened by the corner before it.
    const qm::PointF dir{0.866025f, 0.5f};
    const SegmentF b{{1.5f + 0.2f * dir.x, 0.2f * dir.y}, {1.5f + dir.x, dir.y}};
    const offset_detail::OffsetEdge sourceB{b, {1.5f + dir.x, dir.y - 1}, {1.5f + 0.2f * dir.x, 0.2f * dir.y - 1}};
    const offset_detail::OffsetEdge sourceA{{{0, 0}, {1, 0}}, {1, -1}, {0, -1}};
    struct Case {
        const char* name;
        SegmentF a;
        offset_detail::OffsetEdge sourceB;
        qm::PointF point;
        int onA, onB;
    };
    const Case cases[] = {
        // IntersectOffsetLines takes them as parallel and cuts the corner
        // at the middle of A's end and B's start.
        {"nearly a point", {{0.99999f, 0}, {1, 0}}, sourceB, {1.5f, 0}, 1, -1},
        // Its position on A would read -1: a fold-back.
        {"a point", {{1, 0}, {1, 0}}, sourceB, {1.5f, 0}, 1, -1},
        // Parallel sources: the middle stays.
        {"parallel sources", {{1, 0}, {1, 0}}, {b, {3, -1}, {2, -1}}, IntersectOffsetLines({{1, 0}, {1, 0}}, b).point, -1, -1},
    };
    for (const Case& c : cases) {
        const LineMeeting m = offset_detail::MeetOffsetLines(c.a, b, sourceA, c.sourceB);
        EXPECT_NEAR(m.point.x, c.point.x, 1e-5) << c.name;
        EXPECT_NEAR(m.point.y, c.point.y, 1e-5) << c.name;
        EXPECT_EQ(m.onA, c.onA) << c.name;
        EXPECT_EQ(m.onB, c.onB) << c.name;
    }
    // Segments of their own length keep the rule as it stands.
    const SegmentF a{{0, 0}, {1, 0}};
    const LineMeeting plain = IntersectOffsetLines(a, b), m = offset_detail::MeetOffsetLines(a, b, sourceA, sourceB);
    EXPECT_EQ(m.point, plain.point);
    EXPECT_EQ(m.onA, plain.onA);
    EXPECT_EQ(m.onB, plain.onB);
}

TEST(OffsetGeometry, CoincidentPointsOfACrossingOutline)
{
    using Points = std::vector<qm::PointF>;
    const qm::PointF a{1, 1}, b{5, 1}, e{5, 4};
    struct Case {
        const char* name;
        Points in, out;
    };
    const Case cases[] = {
        {"a seam inside", {a, b, {5.0000005f, 1}, e}, {a, b, e}},
        {"the last point stays", {a, b, e, {5, 4.0005f}}, {a, b, {5, 4.0005f}}},
        {"first and last stay", {a, {1.0005f, 1}, {1.0009f, 1}}, {a, {1.0009f, 1}}},
        {"near on both axes", {a, {1.0009f, 0.9991f}, b}, {a, b}},
        {"further apart stay", {a, {1.002f, 1}, b}, {a, {1.002f, 1}, b}},
        {"two points stay", {a, {1, 1.0001f}}, {a, {1, 1.0001f}}},
    };
    for (const Case& c : cases) {
        Points p = c.in;
        offset_detail::RemoveCoincidentPoints(p, 0.001f);
        EXPECT_EQ(p, c.out) << c.name;
    }
}

TEST(OffsetGeometry, PositionsAndParametersOnTheDominantAxis)
{
    const SegmentF steep{{0, 0}, {1, 10}};
    EXPECT_EQ(PointPositionOnSegment(steep, {50, 5}), 0); // x is not looked at
    EXPECT_EQ(PointPositionOnSegment(steep, {0, 11}), 1);
    EXPECT_EQ(PointPositionOnSegment(steep, {0, -1}), -1);
    EXPECT_DOUBLE_EQ(SegmentParameter(steep, {7, 2.5f}), 0.25);
    const SegmentF backwards{{10, 0}, {0, 1}};
    EXPECT_EQ(PointPositionOnSegment(backwards, {-1, 0}), 1);
    EXPECT_DOUBLE_EQ(SegmentParameter(backwards, {2.5f, 0}), 0.75);
}

TEST(OffsetGeometry, CrossingAtASegmentStartBelongsToThePreviousSegment)
{
    const SegmentF s{{0, 0}, {10, 0}};
    EXPECT_FALSE(IsPointOnSegment(s, 0, 0));
    EXPECT_TRUE(IsPointOnSegment(s, 10, 0));
    EXPECT_TRUE(IsPointOnSegment(s, 10 + 5e-11, 0));
    EXPECT_FALSE(IsPointOnSegment(s, 10 + 2e-10, 0));
    EXPECT_TRUE(IsPointOnSegment(s, 2e-10, 0));

    SegmentCrossing c;
    // B starts on A: no crossing for B; A's own start: none for A.
    EXPECT_FALSE(IntersectSegments(s, {{5, 0}, {5, 5}}, 1, c));
    EXPECT_TRUE(IntersectSegments(s, {{5, -5}, {5, 0}}, 1, c));
    EXPECT_FALSE(IntersectSegments(s, {{0, -5}, {0, 5}}, 1, c));
    EXPECT_FALSE(IntersectSegments(s, {{0, 1}, {10, 1}}, 1, c)); // parallel
}

TEST(OffsetGeometry, CrossingFlagFollowsTheSide)
{
    const SegmentF a{{0, 0}, {10, 0}};
    const SegmentF up{{5, 5}, {5, -5}}, down{{5, -5}, {5, 5}};
    struct Case {
        SegmentF b;
        int side;
        int flag;
    };
    // cross(dA, dB) > 0 for `down` (y grows), < 0 for `up`.
    const Case cases[] = {{down, 1, 1}, {down, 0, 0}, {up, 1, 0}, {up, 0, 1}};
    for (const Case& k : cases) {
        SegmentCrossing c;
        ASSERT_TRUE(IntersectSegments(a, k.b, k.side, c));
        EXPECT_EQ(c.point, (qm::PointF{5, 0}));
        EXPECT_EQ(c.flag, k.flag) << k.side;
    }
}

} // namespace
