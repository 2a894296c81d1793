// Blocks and inserts: the placement of block copies, nesting and its guards,
// and the colours and layers copies take from their inserts.
#include "dxf_spline.h"
#include "dxf_text.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace fennick {
namespace {

using test::DxfLines;
using test::DxfText;
using test::Eof;
using test::LayerTable;
using test::Number;
using test::Pairs;
using test::Section;
using Lines = std::vector<std::string>;

Pairs Block(const std::string& name, const Pairs& entities, double baseX = 0, double baseY = 0)
{
    return Pairs{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, Number(baseX)}, {20, Number(baseY)}} + entities +
           Pairs{{0, "ENDBLK"}};
}

// The defaults describe a plain copy, so Insert(name, {}) draws the block as it stands. Rotation
// is in degrees.
struct Placement {
    double x = 0, y = 0, sx = 1, sy = 1, rotation = 0;
};

// extra carries the pairs a test adds to the insert, such as layer (8), colour (62) or extrusion
// (210 to 230).
Pairs Insert(const std::string& name, Placement p, const Pairs& extra = {})
{
    return Pairs{{0, "INSERT"}, {2, name}} + extra +
           Pairs{{10, Number(p.x)}, {20, Number(p.y)}, {41, Number(p.sx)}, {42, Number(p.sy)}, {50, Number(p.rotation)}};
}

Pairs Line(double x1, double y1, double x2, double y2, const Pairs& extra = {})
{
    return Pairs{{0, "LINE"}} + extra + Pairs{{10, Number(x1)}, {20, Number(y1)}, {11, Number(x2)}, {21, Number(y2)}};
}

// TABLES is left out when empty; the lines then come out in colour 7.
std::string File(const Pairs& blocks, const Pairs& entities, const Pairs& tables = {})
{
    return DxfText((tables.empty() ? Pairs{} : Section("TABLES", tables)) + Section("BLOCKS", blocks) +
                   Section("ENTITIES", entities) + Eof());
}

// expected holds the DxfLines text: colour, a kind letter, then points, or centre, radius, start
// angle and sweep.
struct PlacementCase {
    const char* name;
    Pairs block;
    double baseX, baseY;
    Placement placement;
    Lines expected;
};

TEST(DxfInserts, CopiesArePlacedByTheInsertMap)
{
    // Points go through the map in the order base point, scale, rotation, position. In the first
    // case (10,0) becomes (20,0), then (0,20), then (100,70).
    const Pairs line = Line(0, 0, 10, 0);
    const Pairs arc{{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}};
    const Pairs circle{{0, "CIRCLE"}, {10, "1"}, {20, "0"}, {40, "1"}};
    const Pairs point{{0, "POINT"}, {10, "5"}, {20, "0"}};
    // Ring angles are the negative of the drawing's. At rotation 90 the arc begins at 90, which is
    // 360 - 90 = 270. Under the mirror its start goes to 180 while its end stays at 90, so it runs
    // the other way and the sweep turns from -90 to 90.
    const PlacementCase cases[] = {
        {"scale 2, rotation 90", line, 0, 0, {100, 50, 2, 2, 90}, {"7 L (100,50) (100,70)"}},
        {"scale (1,-1)", line, 0, 0, {100, 50, 1, -1, 0}, {"7 L (100,50) (110,50)"}},
        {"scale (-1,1)", line, 0, 0, {100, 50, -1, 1, 0}, {"7 L (100,50) (90,50)"}},
        {"rotation 37", line, 0, 0, {0, 0, 1, 1, 37}, {"7 L (0,0) (7.98636,6.01815)"}},
        {"point at the base point", point, 5, 0, {3, 4, 2, 2, 30}, {"7 P (3,4) (3,4)"}},
        // The ring counts clockwise: 0..90 counter-clockwise is start 360, sweep -90.
        {"arc 0..90 at rotation 90 runs 90..180", arc, 0, 0, {0, 0, 1, 1, 90}, {"7 A (0,0) r1 270 -90"}},
        {"arc under a mirror keeps its radius and turns its direction", arc, 0, 0, {0, 0, -2, 2, 0},
         {"7 A (0,0) r2 180 90"}},
        {"circle scaled (2,2)", circle, 0, 0, {10, 0, 2, 2, 0}, {"7 C (12,0) r2"}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(DxfLines(File(Block("B", c.block, c.baseX, c.baseY), Insert("B", c.placement))), c.expected)
            << c.name;
}

TEST(DxfInserts, UnevenScalesFlattenCurvesOntoTheMappedEllipse)
{
    const Pairs circle{{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}};
    DxfDrawing drawing = CDxfReader().Read(test::Bytes(File(Block("B", circle), Insert("B", {0, 0, 3, 1, 0}))));
    ASSERT_NE(drawing.groups, nullptr);
    const PathObject& object = *drawing.groups->objects;
    ASSERT_EQ(object.kind, PATH_POLYLINE);
    const PathSegment* s = object.segments;
    int count = 0;
    do {
        // The reader shifts the drawing, so the offsets are added back to compare in file
        // coordinates. Vertices must lie on the ellipse itself; the chords between them may cut
        // inside.
        const double x = s->endX + drawing.offsetX, y = s->endY + drawing.offsetY;
        EXPECT_NEAR(x * x / 9 + y * y, 1.0, 1e-9);
        ++count;
        s = s->next;
    } while (s != object.segments);
    EXPECT_GT(count, 100);
    // The width may fall short of 6 by a little, since the outermost points of the ellipse need
    // not be vertices.
    EXPECT_NEAR(object.maxX - object.minX, 6.0, 0.0011);
}

// A block spline is flattened to the tolerance after the insert's scale, once
// a scale: copies at scale 1 reuse the reading's polyline, and the copies at
// scale 10 (turned or not) share one flattening.
TEST(DxfInserts, BlockSplinesAreFlattenedOnceAScaleWithinTheTolerance)
{
    SplineData curve;
    curve.degree = 3;
    curve.control = {{0, 0}, {1, 2}, {3, -1}, {4, 1}, {6, 0}};
    Pairs spline{{0, "SPLINE"}, {71, "3"}};
    for (const SplinePoint& p : curve.control)
        spline = spline + Pairs{{10, Number(p.x)}, {20, Number(p.y)}};
    ASSERT_TRUE(PrepareSpline(curve));

    const std::string one = File(Block("S", spline), Insert("S", {0, 0, 10, 10, 0}));
    CDxfReader reader;
    DxfDrawing drawing = reader.Read(test::Bytes(one));
    ASSERT_NE(drawing.groups, nullptr);
    // One flattening for the block as read and one for scale 10.
    EXPECT_EQ(reader.SplineFlattenings(), 2u);
    std::vector<SplinePoint> line;
    const PathSegment* s = drawing.groups->objects->segments;
    line.push_back({s->startX + drawing.offsetX, s->startY + drawing.offsetY});
    do {
        line.push_back({s->endX + drawing.offsetX, s->endY + drawing.offsetY});
        s = s->next;
    } while (s != drawing.groups->objects->segments);
    // For 2001 points of the curve, scaled by 10, the distance to the nearest chord is found; the
    // largest of these is the measured flattening error.
    double worst = 0;
    for (int i = 0; i <= 2000; ++i) {
        const SplinePoint p = EvaluateSpline(curve, i / 2000.0);
        double best = 1e300;
        for (std::size_t k = 1; k < line.size(); ++k) {
            const double ax = line[k - 1].x, ay = line[k - 1].y, dx = line[k].x - ax, dy = line[k].y - ay;
            // t is the foot of the perpendicular as a share of the chord, clamped so that a point
            // beyond the chord is measured to its nearer end.
            const double t = std::clamp(((10 * p.x - ax) * dx + (10 * p.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(10 * p.x - ax - t * dx, 10 * p.y - ay - t * dy));
        }
        worst = std::max(worst, best);
    }
    EXPECT_LE(worst, kSplineTolerance + 1e-9);

    // Two copies at scale 1 and three at scale 10. Rotation and position must not call for another
    // flattening, so the count stays at 2.
    const Pairs copies = Insert("S", {}) + Insert("S", {20, 0, 1, 1, 37}) + Insert("S", {0, 50, 10, 10, 0}) +
                         Insert("S", {0, 90, 10, 10, 0}) + Insert("S", {90, 0, 10, 10, 90});
    CDxfReader many;
    ASSERT_NE(many.Read(test::Bytes(File(Block("S", spline), copies))).groups, nullptr);
    EXPECT_EQ(many.SplineFlattenings(), 2u);
}

TEST(DxfInserts, BlockLookupAndTheSpaceBlocks)
{
    // The line lengths 1 to 4 tell the blocks apart.
    const Pairs first = Block("*Model_Space", Line(0, 0, 1, 0)) + Block("Part", Line(0, 0, 2, 0)) +
                        Block("*Paper_Space0", Line(0, 0, 3, 0)) + Block("*U5", Line(0, 0, 4, 0));
    // Names match whatever their case. Both space blocks are refused as insert targets, "*U5" is
    // taken in spite of its star, and a missing name draws nothing.
    EXPECT_EQ(DxfLines(File(first, Insert("part", {}) + Insert("*MODEL_SPACE", {}) + Insert("*paper_space0", {}) +
                                       Insert("*u5", {}) + Insert("missing", {}))),
              (Lines{"7 L (0,0) (2,0)", "7 L (0,0) (4,0)"}));
    // The first block is inserted like any other; a block ends at ENDSEC without ENDBLK.
    const Pairs unended{{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"}, {20, "0"},
                        {11, "1"}, {21, "1"}};
    EXPECT_EQ(DxfLines(File(unended, Insert("A", {5, 5}))), (Lines{"7 L (5,5) (6,6)"}));
}

TEST(DxfInserts, R12BlocksAreReadWithoutBlockRecords)
{
    // An R12 header, no BLOCK_RECORD table, six blocks.
    Pairs blocks;
    Pairs inserts;
    for (int i = 0; i < 6; ++i) {
        blocks = blocks + Block("B" + std::to_string(i), Line(0, 0, 1, 0));
        inserts = inserts + Insert("B" + std::to_string(i), {0, double(i)});
    }
    const std::string text = DxfText(Section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}}) + Section("BLOCKS", blocks) +
                                     Section("ENTITIES", inserts) + Eof());
    EXPECT_EQ(DxfLines(text).size(), 6u);
}

TEST(DxfInserts, NestedInsertsComposeTheirMaps)
{
    // From the inside out, the line becomes (1,0) (3,0) in Middle, (0,2) (0,4) in Outer and
    // (10,12) (10,14) in the drawing.
    const Pairs blocks = Block("Inner", Line(0, 0, 1, 0)) + Block("Middle", Insert("Inner", {1, 0, 2, 2, 0})) +
                         Block("Outer", Insert("Middle", {0, 1, 1, 1, 90}));
    EXPECT_EQ(DxfLines(File(blocks, Insert("Outer", {10, 10, 1, 1, 0}))), (Lines{"7 L (10,12) (10,14)"}));
}

TEST(DxfInserts, ColoursAndLayersComeFromTheInsert)
{
    const Pairs tables = LayerTable({{"0", 7}, {"Red", 1}, {"Blue", 5}, {"Own", 3}});
    const Pairs block = Block("B", Line(0, 0, 1, 0, {{8, "0"}}) +                  // BYLAYER on "0": the insert's layer
                                       Line(0, 1, 1, 1, {{8, "0"}, {62, "0"}}) +   // BYBLOCK: the insert's colour
                                       Line(0, 2, 1, 2, {{8, "Own"}}) +            // its own layer's colour
                                       Line(0, 3, 1, 3, {{8, "Own"}, {62, "4"}})); // its own colour
    // On layer "0" with colour 0 this insert settles nothing itself. The outer insert is on Blue
    // and states no colour, so both the layer's and the insert's colour come out as 5.
    const Pairs nested = Block("N", Insert("B", {}, {{8, "0"}, {62, "0"}}));
    // Red is 1 and the insert's own colour is 2, which tells the first two rules apart.
    EXPECT_EQ(DxfLines(File(block, Insert("B", {}, {{8, "Red"}, {62, "2"}}), tables)),
              (Lines{"1 L (0,0) (1,0)", "2 L (0,1) (1,1)", "3 L (0,2) (1,2)", "4 L (0,3) (1,3)"}));
    // Through a nested insert on "0" with BYBLOCK, the outer insert decides.
    EXPECT_EQ(DxfLines(File(block + nested, Insert("N", {}, {{8, "Blue"}}), tables)),
              (Lines{"5 L (0,0) (1,0)", "5 L (0,1) (1,1)", "3 L (0,2) (1,2)", "4 L (0,3) (1,3)"}));
    // BYBLOCK at the top level is 7.
    EXPECT_EQ(DxfLines(File(block, Insert("B", {}, {{8, "Red"}, {62, "0"}}), tables))[1], "7 L (0,1) (1,1)");
}

TEST(DxfInserts, NegativeExtrusionMirrorsTheInsert)
{
    // A normal of -z turns the x axis round: 5 becomes -5 and 6 becomes -6, while y stays.
    const Pairs ocs{{210, "0"}, {220, "0"}, {230, "-1"}};
    EXPECT_EQ(DxfLines(File(Block("B", Line(0, 0, 1, 0)), Insert("B", {5, 0}, ocs))), (Lines{"7 L (-5,0) (-6,0)"}));
}

struct HostileCase {
    const char* name;
    Pairs blocks;
    Pairs entities;
    std::size_t lines;
};

// Each level above L0 inserts the one below perLevel times, so the top stands for perLevel to the
// power levels - 1 lines: Bomb(5, 1000) makes 1000^4, or 10^12.
Pairs Bomb(int levels, int perLevel)
{
    Pairs blocks = Block("L0", Line(0, 0, 1, 0));
    for (int level = 1; level < levels; ++level) {
        Pairs inserts;
        for (int i = 0; i < perLevel; ++i)
            inserts = inserts + Insert("L" + std::to_string(level - 1), {double(i), 0});
        blocks = blocks + Block("L" + std::to_string(level), inserts);
    }
    return blocks;
}

// Each block draws a line and the later ones insert the one before, so an insert of the top gives
// one line per level reached.
Pairs Chain(int depth)
{
    Pairs blocks = Block("C0", Line(0, 0, 1, 0));
    for (int i = 1; i < depth; ++i)
        blocks = blocks + Block("C" + std::to_string(i), Line(0, 0, 1, 0) + Insert("C" + std::to_string(i - 1), {}));
    return blocks;
}

TEST(DxfInserts, HostileBlocksEndQuicklyAndTheRestImports)
{
    // A draws its line once and its insert of itself adds nothing; with the line outside, that
    // makes 2. The pair gives one line from A, one from B and the one outside.
    const Pairs self = Block("A", Line(0, 0, 1, 0) + Insert("A", {1, 0}));
    const Pairs pair = Block("A", Line(0, 0, 1, 0) + Insert("B", {})) + Block("B", Line(0, 1, 1, 1) + Insert("A", {}));
    // C39 would give 40 lines without the depth limit. In the last case the line outside the
    // blocks is dropped too, hence 0.
    const HostileCase cases[] = {
        {"self insertion", self, Insert("A", {}) + Line(5, 5, 6, 6), 2},
        {"a mutual pair", pair, Insert("A", {}) + Line(5, 5, 6, 6), 3},
        {"40 levels: the top 32 are expanded", Chain(40), Insert("C39", {}), 32},
        {"four levels of 1000 inserts are refused whole", Bomb(5, 1000), Insert("L4", {}) + Line(5, 5, 6, 6), 0},
    };
    for (const HostileCase& c : cases) {
        EXPECT_EQ(DxfLines(File(c.blocks, c.entities)).size(), c.lines) << c.name;
    }
}

} // namespace
} // namespace fennick

namespace fennick {
namespace {

// The first row is what the file says: the end of the major axis from the centre, the parameters
// in radians and the extrusion. The second is what the ring must hold, with angles in degrees.
struct EllipseCase {
    double mx, my, start, end, normalZ;
    double halfWidth, halfHeight, rotation, startAngle, sweep;
};

// The box is the unturned ellipse's for every axis direction; the rings
// count angles clockwise, and an extrusion of -z runs the parameters back.
TEST(DxfEllipses, BoxRotationAndParameters)
{
    constexpr double kPi = 3.14159265358979323846;
    // The halves are the axis length and half of it, as the ratio is 0.5. For (0,3) that gives 3
    // and 1.5, and the axis at 90 becomes -90. In the last case the end lies before the start, so
    // the arc passes 0: 1 + 2 * pi - 5 = 2.28319 radians, a sweep of -130.817, from 360 - 286.479
    // = 73.521.
    const EllipseCase cases[] = {
        {4, 0, 0, 2 * kPi, 1, 4, 2, 0, 0, -360},
        {0, 3, 0, 2 * kPi, 1, 3, 1.5, -90, 0, -360},
        {-3, 0, 0, kPi / 2, 1, 3, 1.5, -180, 0, -90},
        {0, -2, kPi / 2, kPi, 1, 2, 1, 90, 270, -90},
        {2, 0, 0, kPi / 2, -1, 2, 1, 0, 90, -90},
        {2, 0, 5.0, 1.0, 1, 2, 1, 0, 73.5211, -130.817},
    };
    for (const EllipseCase& c : cases) {
        const test::Pairs ellipse{{0, "ELLIPSE"}, {10, "10"}, {20, "20"}, {11, test::Number(c.mx)},
                                  {21, test::Number(c.my)}, {40, "0.5"}, {41, test::Number(c.start)},
                                  {42, test::Number(c.end)}, {210, "0"}, {220, "0"}, {230, test::Number(c.normalZ)}};
        DxfDrawing drawing = CDxfReader().Read(test::Bytes(test::EntitiesFile(ellipse)));
        ASSERT_NE(drawing.groups, nullptr);
        const PathObject& o = *drawing.groups->objects;
        // The segment runs between opposite corners of the box, so half the difference of its ends
        // is half an axis.
        const PathSegment& s = *o.segments;
        EXPECT_EQ(o.kind, PATH_ELLIPSE);
        EXPECT_NEAR((s.endX - s.startX) / 2, c.halfWidth, 1e-9) << c.mx << " " << c.my;
        EXPECT_NEAR((s.endY - s.startY) / 2, c.halfHeight, 1e-9) << c.mx << " " << c.my;
        EXPECT_NEAR(o.rotation, c.rotation, 1e-9) << c.mx << " " << c.my;
        // Looser than the sizes, because the expected angles are written with six figures.
        EXPECT_NEAR(s.startAngle, c.startAngle, 1e-3) << c.mx << " " << c.my;
        EXPECT_NEAR(s.sweep, c.sweep, 1e-3) << c.mx << " " << c.my;
    }
    // No axis, or a ratio outside (0, 1]: nothing.
    for (const char* ratio : {"0", "1.5", "nan"})
        EXPECT_EQ(DxfLines(test::EntitiesFile({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, ratio}})),
                  Lines{}) << ratio;
    EXPECT_EQ(DxfLines(test::EntitiesFile({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {40, "0.5"}})), Lines{});
}

} // namespace
} // namespace fennick
