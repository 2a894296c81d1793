// The square of 100 x 100 offset by 5, and the small rules around it.
#include "../src/corner_walk_p.h"
#include "offset/offset_shapes.h"
#include "offset_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>

namespace {

using namespace offset_test;

CShape SquareShape(bool clockwise) { return CShape(PolylinePath(Square(0, 0, 100, clockwise), true)); }

// The box of the outline's points.
qm::RectF Box(const CShape& s) { return s.GetPath().GetBounds(); }

// The box alone would also pass a figure with points inside it, so each stored point must lie on
// one of the four side lines too. The corners themselves are not looked for here.
void ExpectSquare(const CShape& s, float x, float y, float side)
{
    EXPECT_TRUE(s.IsClosed());
    const qm::RectF b = Box(s);
    EXPECT_NEAR(b.x, x, 1e-4);
    EXPECT_NEAR(b.y, y, 1e-4);
    EXPECT_NEAR(b.width, side, 1e-4);
    EXPECT_NEAR(b.height, side, 1e-4);
    for (qm::PointF p : s.GetPath().Points()) {
        const bool onSide = std::fabs(p.x - x) < 1e-4 || std::fabs(p.x - x - side) < 1e-4 ||
                            std::fabs(p.y - y) < 1e-4 || std::fabs(p.y - y - side) < 1e-4;
        EXPECT_TRUE(onSide) << p.x << ", " << p.y;
    }
}

TEST(OffsetSquare, OutsideWithArcsIsFourLinesAndFourQuarterArcs)
{
    for (bool clockwise : {true, false}) {
        Results out;
        Offset(SquareShape(clockwise), OFFSET_OUTSIDE, OFFSET_CORNER_ARC, 5, out);
        ASSERT_EQ(out.size(), 1u);
        const CShape& s = out[0];
        EXPECT_TRUE(s.IsClosed());
        EXPECT_EQ(s.GetColor(), 0u);
        // Four arcs of one cubic each; the lines between them.
        const auto types = s.GetPath().Types();
        // A cubic is stored after its start as three Bezier points, two handles and the end, so
        // four arcs give 4 * 3 = 12.
        EXPECT_EQ(std::count_if(types.begin(), types.end(), [](auto t) { return qm::PointKind(t) == qm::kPointBezier; }), 12);
        const qm::PointF corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (const Ring& r : FlatRings(s.GetPath(), 0.001f))
            for (qm::PointF p : r.points) {
                // A point counts for a line only between the source's corners; elsewhere it has to
                // be on an arc. (50, -5) is on the top line, while (-3, -4) passes because it is
                // hypot(3, 4) = 5 from (0, 0). The 0.01 covers the flattening and the small gap
                // between a cubic and a true circle.
                const bool onLine = (p.x >= 0 && p.x <= 100 && (std::fabs(p.y + 5) < 1e-4 || std::fabs(p.y - 105) < 1e-4)) ||
                                    (p.y >= 0 && p.y <= 100 && (std::fabs(p.x + 5) < 1e-4 || std::fabs(p.x - 105) < 1e-4));
                double nearest = INFINITY;
                for (qm::PointF c : corners)
                    nearest = std::min(nearest, std::hypot(static_cast<double>(p.x) - c.x, static_cast<double>(p.y) - c.y));
                EXPECT_TRUE(onLine || std::fabs(nearest - 5) <= 0.01) << p.x << ", " << p.y;
            }
        const qm::RectF b = FlatRings(s.GetPath(), 0.001f).empty() ? qm::RectF{} : s.GetBoundsF();
        EXPECT_NEAR(b.x, -5, 1e-3);
        EXPECT_NEAR(b.right(), 105, 1e-3);
    }
}

TEST(OffsetSquare, OutsideWithLinesIsTheSquareOfSide110)
{
    for (bool clockwise : {true, false}) {
        Results out;
        Offset(SquareShape(clockwise), OFFSET_OUTSIDE, OFFSET_CORNER_LINE, 5, out);
        ASSERT_EQ(out.size(), 1u);
        ExpectSquare(out[0], -5, -5, 110);
        // The corners are the meeting points of the offset lines.
        for (qm::PointF c : std::vector<qm::PointF>{{-5, -5}, {105, -5}, {105, 105}, {-5, 105}}) {
            const auto pts = out[0].GetPath().Points();
            // ExpectSquare would accept a corner cut off at a slant, since both ends of the cut
            // lie on side lines. Finding the corner points rules that out.
            EXPECT_TRUE(std::find(pts.begin(), pts.end(), c) != pts.end()) << c.x << ", " << c.y;
        }
    }
}

// Inside a convex corner the two offset lines already cross, at (5, 5) for the first one, and are
// cut there. No join is made, so the corner argument must have no effect.
TEST(OffsetSquare, InsideIsTheSquareOfSide90WhateverTheCorner)
{
    for (bool clockwise : {true, false})
        for (int corner : {0, 1, 7}) {
            Results out;
            Offset(SquareShape(clockwise), OFFSET_INSIDE, corner, 5, out);
            ASSERT_EQ(out.size(), 1u);
            ExpectSquare(out[0], 5, 5, 90);
        }
}

TEST(OffsetSquare, BothKindsGiveTheOuterOutlineFirst)
{
    for (bool clockwise : {true, false}) {
        Results out;
        Offset(SquareShape(clockwise), OFFSET_BOTH, OFFSET_CORNER_LINE, 5, out);
        ASSERT_EQ(out.size(), 2u);
        ExpectSquare(out[0], -5, -5, 110);
        ExpectSquare(out[1], 5, 5, 90);
    }
}

// Reversing the source swaps which side is outside, so the kind must be turned into a side by
// direction. Boxes are compared, not points, because the results may start elsewhere or run the
// other way.
TEST(OffsetSquare, EitherDirectionGivesTheSameOutlines)
{
    for (int kind : {OFFSET_INSIDE, OFFSET_OUTSIDE})
        for (int corner : {OFFSET_CORNER_LINE, OFFSET_CORNER_ARC}) {
            Results a, b;
            Offset(SquareShape(true), kind, corner, 5, a);
            Offset(SquareShape(false), kind, corner, 5, b);
            ASSERT_EQ(a.size(), 1u);
            ASSERT_EQ(b.size(), 1u);
            const qm::RectF ba = a[0].GetBoundsF(), bb = b[0].GetBoundsF();
            EXPECT_NEAR(ba.x, bb.x, 1e-4);
            EXPECT_NEAR(ba.y, bb.y, 1e-4);
            EXPECT_NEAR(ba.width, bb.width, 1e-4);
            EXPECT_NEAR(ba.height, bb.height, 1e-4);
        }
}

TEST(OffsetSquare, SideTestFollowsTheDirection)
{
    // Side 0 is (-dy, dx): inside for a square clockwise on screen.
    EXPECT_EQ(IsLeftSideOutside(SquareShape(true)), 0);
    // Reversed, the first edge runs from (0, 0) to (0, 100), so (-dy, dx) is (-100, 0) and points
    // away from the square. Clockwise, the first edge is (100, 0), and its (0, 100) points down
    // into the square.
    EXPECT_EQ(IsLeftSideOutside(SquareShape(false)), 1);
}

// An open line encloses nothing, yet each kind still picks one side. The ends are neither capped
// nor lengthened, so x stays 0 and 50.
TEST(OffsetOpenLine, GivesOneParallelLineOfTheSameLength)
{
    const CShape line(PolylinePath({{0, 0}, {50, 0}}, false));
    for (int kind : {OFFSET_INSIDE, OFFSET_OUTSIDE}) {
        Results out;
        Offset(line, kind, OFFSET_CORNER_ARC, 2, out);
        ASSERT_EQ(out.size(), 1u);
        const auto pts = out[0].GetPath().Points();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_FALSE(out[0].IsClosed());
        EXPECT_EQ(pts[0].x, 0.0f);
        EXPECT_EQ(pts[1].x, 50.0f);
        EXPECT_EQ(pts[0].y, pts[1].y);
        // Without a closing term the winding sum stays under a half turn:
        // side 0 (y + 2) counts as outside.
        EXPECT_EQ(pts[0].y, kind == OFFSET_INSIDE ? -2.0f : 2.0f);
    }
}

TEST(OffsetSmallInput, ShortSegmentsAndPointsGiveNothing)
{
    struct Case {
        const char* name;
        Points points;
        bool closed;
    };
    const Case cases[] = {
        {"one point", {{1, 1}}, false},
        {"segments under 0.005", {{0, 0}, {0.004f, 0}}, false},
        {"two points closed", {{0, 0}, {0.001f, 0.001f}, {0.002f, 0}}, true},
    };
    for (const Case& c : cases) {
        Results out;
        Offset(CShape(PolylinePath(c.points, c.closed)), OFFSET_BOTH, OFFSET_CORNER_ARC, 1, out);
        EXPECT_EQ(out.size(), 0u) << c.name;
    }
    Results none;
    Offset(CShape(), OFFSET_BOTH, OFFSET_CORNER_ARC, 1, none);
    EXPECT_EQ(none.size(), 0u);
}

TEST(OffsetSmallInput, ShortSegmentsAndShortClosingSegmentsGetNoOffset)
{
    struct Case {
        const char* name;
        Points points;
        bool closed;
        std::size_t edges;
    };
    // Two limits are bracketed: 0.005 for an ordinary segment and 0.02 for the closing one, where
    // 0.02 itself is still dropped. Five points have four segments, so the closed cases expect 4,
    // or 4 + 1 = 5. Floats near 10 lie about 0.000001 apart, fine enough to keep 10.00499 and
    // 10.00501 on their own sides of the limit.
    const Case cases[] = {
        {"segment of 0.00499", {{0, 0}, {10, 0}, {10.00499f, 0}}, false, 1},
        {"segment of 0.00501", {{0, 0}, {10, 0}, {10.00501f, 0}}, false, 2},
        {"closing segment of 0.02", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0.02f, 0}}, true, 4},
        {"closing segment of 0.0201", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0.0201f, 0}}, true, 5},
        {"open: no closing segment", {{0, 0}, {0, 10}, {10, 10}}, false, 2},
    };
    for (const Case& c : cases) {
        const auto edges = offset_detail::OffsetEdges(c.points, c.closed, 0, 1);
        EXPECT_EQ(edges.size(), c.edges) << c.name;
    }
}

TEST(OffsetBadInput, DistancesKindsAndImagesGiveNothing)
{
    const CShape square = SquareShape(true);
    for (float d : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()}) {
        Results out;
        Offset(square, OFFSET_BOTH, OFFSET_CORNER_ARC, d, out);
        // Infinity and the smallest denormal are greater than 0, so for them the call merely has
        // to return. Written as !(d > 0), the condition also takes in NaN, which d <= 0 would
        // miss.
        if (!(d > 0)) {
            EXPECT_EQ(out.size(), 0u) << d;
        }
    }
    for (int kind : {-1, 3, 100}) {
        Results out;
        Offset(square, kind, OFFSET_CORNER_ARC, 5, out);
        EXPECT_EQ(out.size(), 0u) << kind;
    }
    // Differs from a plain shape in its type alone. The path is the same square that gives
    // outlines elsewhere, so the empty result must come from the type.
    class Image : public CShape {
    public:
        using CShape::CShape;
        ShapeType GetType() const override { return SHAPE_IMAGE; }
    };
    Results out;
    Offset(Image(PolylinePath(Square(0, 0, 100), true)), OFFSET_BOTH, OFFSET_CORNER_ARC, 5, out);
    EXPECT_EQ(out.size(), 0u);
}

// Both widths are under 2 * 5 = 10, so the lines of the two long sides pass each other. At width 4
// the line at y = 5 leaves the strip; at width 8 it stays inside, but beyond the opposite line at
// y = 3.
TEST(OffsetFoldBack, ThinStripInsideGivesNothing)
{
    for (float width : {4.0f, 8.0f}) {
        const Points strip{{0, 0}, {50, 0}, {50, width}, {0, width}};
        for (int corner : {OFFSET_CORNER_LINE, OFFSET_CORNER_ARC}) {
            Results out;
            Offset(CShape(PolylinePath(strip, true)), OFFSET_INSIDE, corner, 5, out);
            EXPECT_EQ(out.size(), 0u) << width;
        }
    }
}

TEST(OffsetFoldBack, NarrowSlotCutsTheWalkIntoPieces)
{
    // A slot 2 wide and 10 deep, offset by 3 into it with line corners.
    const Points slot{{0, 0}, {20, 0}, {20, 10}, {22, 10}, {22, 0}, {40, 0}};
    // Side 1 is (dy, -dx), so the first edge moves to y = -3, the slot's left wall to x = 23, its
    // floor to y = 7 and its right wall to x = 19.
    std::vector<offset_detail::OffsetEdge> edges = offset_detail::OffsetEdges(slot, false, 1, 3);
    ASSERT_EQ(edges.size(), 5u);
    const std::vector<qm::Path> pieces = offset_detail::WalkCorners(edges, false, 1, false, 3, slot.front());
    // The first two lines meet at (23, -3) and are joined there. The floor's line runs from x = 20
    // to 22 and reaches neither x = 23 nor x = 19, so the walk starts a new piece on both sides of
    // it instead of making a corner.
    const std::vector<Points> expected{{{0, -3}, {23, -3}, {23, 10}}, {{20, 7}, {22, 7}}, {{19, 10}, {19, -3}, {40, -3}}};
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto pts = pieces[i].Points();
        ASSERT_EQ(pts.size(), expected[i].size()) << i;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            EXPECT_NEAR(pts[k].x, expected[i][k].x, 1e-5) << i << ":" << k;
            EXPECT_NEAR(pts[k].y, expected[i][k].y, 1e-5) << i << ":" << k;
        }
    }
    // The pieces inside the slot come too near; the rest joins again.
    Results out;
    OffsetOutline(CShape(PolylinePath(slot, false)), out.list, 1, OFFSET_CORNER_LINE, 3);
    ASSERT_EQ(out.size(), 1u);
    // Along y = -3 the first piece covers x from 0 to 23 and the last from 19 to 40. Height 0
    // shows that nothing dipping into the slot is left, width 40 that the line spans the whole
    // source.
    const qm::RectF box = out[0].GetPath().GetBounds();
    EXPECT_NEAR(box.y, -3, 1e-5);
    EXPECT_NEAR(box.height, 0, 1e-5);
    EXPECT_NEAR(box.width, 40, 1e-5);
}

TEST(OffsetArcCorner, NearlyStraightCornerOfTheWrongSignGetsAStraightJoin)
{
    // Two nearly parallel offset segments of a 45 degree run about v = (0, 0)
    // on side 1: cur starts just beyond prev's end on x, but rounding puts
    // it a hair to the inner side, so the turn from v has the wrong sign.
    const float d = 4.9497476f;
    // Floats near 3.5 lie 2^-22 apart, so steps of 2^-20 are stored exactly. About v the cross
    // product of end and start is 3.5 * (-3.5 - 3u) + 3.5 * (3.5 + u) = -7u, a hair below zero.
    const float u = 1.0f / (1 << 20);
    const qm::PointF end{3.5f, -3.5f};
    const qm::PointF start{end.x + u, end.y - 3 * u};
    for (bool wrongSign : {true, false}) {
        // The other start gives 3.5 * 0.003 = 0.0105, a turn of the right sign, so there an arc is
        // expected.
        const qm::PointF from = wrongSign ? start : qm::PointF{end.x + 2e-3f, end.y + 1e-3f};
        std::vector<offset_detail::OffsetEdge> edges{
            {{{end.x - 8, end.y - 8}, end}, {0, 0}, {-8, -8}},
            {{from, {from.x + 8, from.y + 8}}, {8, 8}, {0, 0}},
        };
        const std::vector<qm::Path> pieces = offset_detail::WalkCorners(edges, false, 1, true, d, {0, 0});
        ASSERT_EQ(pieces.size(), 1u);
        const auto types = pieces[0].Types();
        const bool arc = std::any_of(types.begin(), types.end(), [](auto t) { return qm::PointKind(t) == qm::kPointBezier; });
        // Both lines keep x - y near 3.5 + 3.5 = 7. A full circle about v would also reach (-3.5,
        // 3.5), where x - y is -7, so the bound on the flattened points below exposes it.
        EXPECT_EQ(arc, !wrongSign);
        // Never the almost full circle: the piece stays near the two lines.
        for (const Ring& r : FlatRings(pieces[0], 0.001f))
            for (qm::PointF p : r.points)
                EXPECT_LT(std::fabs(static_cast<double>(p.x) - p.y - 2 * end.x), 0.01) << p.x << ", " << p.y;
    }
}

TEST(OffsetFarOut, OutlinesOfClosedShapesStillClose)
{
    // Beyond 1024 mm floats lie 0.0001 apart: the closing arc's end and
    // the ends of joined pieces may miss each other by more than the join
    // tolerance; without the fix about one outline in twenty stayed open.
    // Inside, a segment that the corner before it shortened to a point made
    // a fold-back of an outer corner and cut the ring open.
    std::mt19937 rng(5);
    int outlines = 0;
    for (int round = 0; round < 1000; ++round) {
        // The centres form a grid 12 apart, 50 columns by 20 rows, from (1000, 1000) to (1588,
        // 1228).
        const CShape shape(LetterOutline(rng, 1000 + 12.0f * static_cast<float>(round % 50), 1000 + 12.0f * static_cast<float>(round / 50)));
        for (int kind : {OFFSET_OUTSIDE, OFFSET_INSIDE}) {
            Results out;
            Offset(shape, kind, OFFSET_CORNER_ARC, 0.5f, out);
            for (std::size_t i = 0; i < out.size(); ++i)
                if (out[i].GetPath().PointCount() > 50) {
                    EXPECT_TRUE(out[i].IsClosed()) << "outline " << round << " kind " << kind;
                    ++outlines;
                }
        }
    }
    // One long outline per run would make 1000 * 2 = 2000. The lower bound keeps the test from
    // passing because results went missing.
    EXPECT_GT(outlines, 1800);
}

TEST(OffsetClosedSources, GiveClosedOutlinesOnly)
{
    // Letter-like outlines with cusps, where many offset lines cross close
    // together: the crossing cut used to leave open pieces (stray slivers,
    // and whole rings cut open), which the machine would cut as loose lines.
    const char* env = std::getenv("QM_OFFSET_SEED");
    // strtoul gives 0 for text that is no number, so such a value runs with seed 0. The seed is
    // printed so that a failing run can be repeated.
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20251u;
    std::cout << "seed " << seed << " (QM_OFFSET_SEED)\n";
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> distance(0.3f, 1.5f);
    int results = 0;
    for (int round = 0; round < 300; ++round) {
        const CShape shape(LetterOutline(rng, 50, 50));
        // Drawn from the same generator as the outline, so adding or moving a draw changes the
        // later rounds of a given seed.
        const float d = distance(rng);
        for (int kind : {OFFSET_INSIDE, OFFSET_OUTSIDE})
            for (int corner : {OFFSET_CORNER_LINE, OFFSET_CORNER_ARC}) {
                Results out;
                Offset(shape, kind, corner, d, out);
                for (std::size_t i = 0; i < out.size(); ++i, ++results)
                    EXPECT_TRUE(out[i].IsClosed()) << "round " << round << " kind " << kind << " corner " << corner << " d " << d;
            }
    }
    // An empty result list checks nothing. 300 rounds of two kinds and two corners are 1200 runs,
    // so the count shows that they did produce outlines.
    EXPECT_GT(results, 1000);
}

TEST(OffsetResults, AreNewShapesOfColourZero)
{
    CShape square = SquareShape(true);
    // The source needs a colour other than 0, or a copied colour would look the same as a new one.
    square.StoreLayerColor(0x00ff00);
    Results out;
    Offset(square, OFFSET_BOTH, OFFSET_CORNER_ARC, 5, out);
    ASSERT_EQ(out.size(), 2u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].GetColor(), 0u);
        EXPECT_NE(out[i].GetId(), square.GetId());
        EXPECT_TRUE(out[i].GroupIds().empty());
    }
}

} // namespace
