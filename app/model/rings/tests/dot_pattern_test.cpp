/*
 * Runs ApplyDotPattern over a table of horizontal lines and compares the pieces with results
 * worked out by hand. Each case is built into a source ring, cut, and checked in two stages: first
 * the source against its own input, then, once the source is freed, the result against the
 * expected pieces. Marker values on objects and segments show whether a piece kept the data of its
 * source. A separate test checks which objects remain, and in which order, when some lose all
 * their lines.
 */
#include "ring_fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using rings_test::walkRing;

namespace {

// A horizontal scan line. With x0 above x1 it runs down in x, and its pieces must run the same
// way.
struct Line {
    double x0, x1, y;
};
using Lines = std::vector<Line>;

struct Case {
    std::string name;
    // When false, the expected result is the source lines uncut.
    bool enable;
    // True keeps the parts of a line within the dots' chords, false the parts between them.
    bool keepInside;
    // The pitch is 2 * radius + gap. The sign of offset picks the lines it moves: +0.4 turns the
    // chord [2, 4] into [2.4, 4.4] on lines running up in x and leaves those running down alone,
    // while -0.4 makes it [1.6, 3.6] on lines running down only.
    double radius, gap, offset;
    std::vector<Lines> objects; // one source object each
    // An empty list means that the result must be a null ring.
    std::vector<Lines> pieces;  // the objects that remain, in order
};

// Every ordered comparison with this value is false, so a plain test for a radius below 0 would
// not catch it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// About 0.866. On row 1 the dot centred at x 1.5 then covers 0.634 to 2.366, which leaves 0 to
// 0.634 as the first piece between dots.
const double kW = std::sqrt(0.75); // half chord at 0.5 from a row centre of radius 1
// With radius 1 and gap 1 the chords on this line are [-1, 1], [2, 4], [5, 7] and [8, 10]. Clipped
// to 0 to 10, they leave 1 to 2, 4 to 5 and 7 to 8 between them.
const Lines kLine{{0, 10, 0}};

// Worked by hand from the cutting rules. Radius 1 and gap 1 give pitch 3 and
// chords [3k-1, 3k+1] on even rows, [3k+0.5, 3k+2.5] on odd ones.
const std::vector<Case> kCases = {
    {"example, inside", true, true, 1, 1, 0, {kLine}, {{{0, 1, 0}, {2, 4, 0}, {5, 7, 0}, {8, 10, 0}}}},
    {"example, between", true, false, 1, 1, 0, {kLine}, {{{1, 2, 0}, {4, 5, 0}, {7, 8, 0}}}},
    {"rest after last dot", true, false, 1, 1, 0, {{{0, 10.6, 0}}},
     {{{1, 2, 0}, {4, 5, 0}, {7, 8, 0}, {10, 10.6, 0}}}},
    {"odd row shifted", true, true, 1, 1, 0, {{{0, 1, 0}, {0, 10, 3}}},
     {{{0, 1, 0}, {0.5, 2.5, 3}, {3.5, 5.5, 3}, {6.5, 8.5, 3}, {9.5, 10, 3}}}},
    // Row -1 is odd; its line lies 0.6 below the row centre, half chord 0.8.
    {"negative odd row", true, false, 1, 1, 0, {{{0, 1, 0}, {0, 10, -3.6}}},
     {{{0, 0.7, -3.6}, {2.3, 3.7, -3.6}, {5.3, 6.7, -3.6}, {8.3, 9.7, -3.6}}}},
    // u = 2.5 is beyond L = 2, so the line belongs to row 1 at -0.5.
    {"past reach, next row", true, false, 1, 1, 0, {{{0, 1, 0}, {0, 4, 2.5}}},
     {{{0, 1.5 - kW, 2.5}, {1.5 + kW, 4.5 - kW, 2.5}}}},
    {"u = r, inside", true, true, 1, 1, 0, {{{0, 1, 0}, {0, 10, 1}, {0, 10, -1}}}, {{{0, 1, 0}}}},
    {"u = r, between", true, false, 1, 1, 0, {{{0, 1, 0}, {0, 10, 1}}}, {{{0, 10, 1}}}},
    {"gap line, inside, object left out", true, true, 1, 1, 0, {{{4.2, 4.8, 0}}, kLine, {{1.2, 1.8, 0}}},
     {{{0, 1, 0}, {2, 4, 0}, {5, 7, 0}, {8, 10, 0}}}},
    {"gap line, between", true, false, 1, 1, 0, {{{4.2, 4.8, 0}}}, {{{4.2, 4.8, 0}}}},
    {"shorter than chord, inside", true, true, 1, 1, 0, {{{2.5, 3.5, 0}}}, {{{2.5, 3.5, 0}}}},
    {"shorter than chord, between", true, false, 1, 1, 0, {{{2.5, 3.5, 0}}}, {}},
    {"running down, inside", true, true, 1, 1, 0, {{{10, 0, 0}}},
     {{{10, 8, 0}, {7, 5, 0}, {4, 2, 0}, {1, 0, 0}}}},
    // The line starts on a chord's near end: no point piece at x 10.
    {"running down, between", true, false, 1, 1, 0, {{{10, 0, 0}}}, {{{8, 7, 0}, {5, 4, 0}, {2, 1, 0}}}},
    {"offset +0.4 up moves", true, true, 1, 1, 0.4, {kLine},
     {{{0, 1.4, 0}, {2.4, 4.4, 0}, {5.4, 7.4, 0}, {8.4, 10, 0}}}},
    {"offset +0.4 down stays", true, true, 1, 1, 0.4, {{{9.5, 0.5, 0}}},
     {{{9.5, 8, 0}, {7, 5, 0}, {4, 2, 0}, {1, 0.5, 0}}}},
    {"offset -0.4 down moves", true, false, 1, 1, -0.4, {{{10, 0, 0}}},
     {{{10, 9.6, 0}, {7.6, 6.6, 0}, {4.6, 3.6, 0}, {1.6, 0.6, 0}}}},
    {"offset -0.4 up stays", true, false, 1, 1, -0.4, {{{0.5, 9.5, 0}}}, {{{1, 2, 0}, {4, 5, 0}, {7, 8, 0}}}},
    {"disabled", false, true, 1, 1, 0, {kLine, {{0, 5, 1}}}, {kLine, {{0, 5, 1}}}},
    {"pitch 0", true, true, 0, 0, 0, {kLine}, {kLine}},
    {"pitch below 0", true, true, 1, -2.5, 0, {kLine}, {kLine}},
    {"pitch below minimum", true, true, 0.0002, 0.0001, 0, {kLine}, {kLine}},
    {"radius below 0", true, true, -1, 5, 0, {kLine}, {kLine}},
    {"radius not a number", true, true, kNaN, 1, 0, {kLine}, {kLine}},
    {"offset infinite", true, true, 1, 1, std::numeric_limits<double>::infinity(), {kLine}, {kLine}},
};

// A scan-line segment carrying values every piece must keep.
PathSegment* sourceSegment(const Line& l)
{
    PathSegment* s = rings_test::segment(l.x0, l.y, l.x1, l.y);
    // expectPieces compares against these same literals, so change both together.
    s->runFlag = 1;
    s->startLevel = 3;
    s->endLevel = 250;
    s->startAngle = 5;
    s->sweep = 6;
    return s;
}

PathObject* sourceRing(const std::vector<Lines>& objects)
{
    PathObject* ring = nullptr;
    int id = 0;
    for (const Lines& lines : objects) {
        auto* o = new PathObject;
        // The box values do not follow from the lines, so a box worked out anew for the result
        // would show up.
        o->minX = -5;
        o->maxY = 77;
        // Numbers the objects from 1 in source order, so that a test can tell which ones remain.
        o->closed = ++id;
        for (const Line& l : lines)
            AppendPathSegment(&o->segments, sourceSegment(l));
        AppendPathObject(&ring, o);
    }
    return ring;
}

// Serves for the uncut source as well as for the result, since both must carry the values set in
// sourceSegment.
void expectPieces(const PathObject* o, const Lines& pieces)
{
    std::vector<PathSegment*> segs;
    ASSERT_TRUE(walkRing(o->segments, pieces.size(), &segs));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // Cut positions come out of floating-point arithmetic and get a tolerance. The y values
        // must pass through unchanged and are compared exactly.
        EXPECT_NEAR(segs[i]->startX, pieces[i].x0, 1e-9);
        EXPECT_NEAR(segs[i]->endX, pieces[i].x1, 1e-9);
        EXPECT_EQ(segs[i]->startY, pieces[i].y);
        EXPECT_EQ(segs[i]->endY, pieces[i].y);
        EXPECT_EQ(segs[i]->runFlag, 1);
        EXPECT_EQ(segs[i]->startLevel, 3);
        EXPECT_EQ(segs[i]->endLevel, 250);
        EXPECT_EQ(segs[i]->startAngle, 5);
        EXPECT_EQ(segs[i]->sweep, 6);
    }
}

// Every case also checks that the source is unchanged and that the result
// shares nothing with it: the source is freed before the result is read.
TEST(RingDotPatternTest, CutsLinesAsWorkedByHand)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PathObject* source = sourceRing(c.objects);
        PathObject* untouched = sourceRing(c.objects);
        PathObject* result = source; // must be overwritten
        ApplyDotPattern(source, &result, c.enable, c.keepInside, c.radius, c.gap, c.offset);

        std::vector<PathObject*> src, ref;
        ASSERT_TRUE(walkRing(source, c.objects.size(), &src));
        ASSERT_TRUE(walkRing(untouched, c.objects.size(), &ref));
        for (std::size_t i = 0; i < src.size(); ++i)
            expectPieces(src[i], c.objects[i]);
        // From here on, a result that still pointed into the source would read freed memory, which
        // a sanitizer build reports.
        FreePathObjects(source);
        FreePathObjects(untouched);

        std::vector<PathObject*> out;
        ASSERT_TRUE(walkRing(result, c.pieces.size(), &out));
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE("object " + std::to_string(i));
            EXPECT_EQ(out[i]->minX, -5);
            EXPECT_EQ(out[i]->maxY, 77);
            expectPieces(out[i], c.pieces[i]);
        }
        FreePathObjects(result);
    }
}

TEST(RingDotPatternTest, LeftOutObjectsKeepSourceOrder)
{
    // Objects 1 and 3 lie wholly in the gaps 4 to 5 and 1 to 2 and drop out. Object 2 is cut and
    // object 4 lies within the chord [2, 4], so 2 and 4 remain, in that order.
    PathObject* source = sourceRing({{{4.2, 4.8, 0}}, kLine, {{1.2, 1.8, 0}}, {{2.5, 3.5, 0}}});
    PathObject* result = nullptr;
    ApplyDotPattern(source, &result, true, true, 1, 1, 0);
    std::vector<PathObject*> out;
    ASSERT_TRUE(walkRing(result, 2, &out));
    EXPECT_EQ(out[0]->closed, 2);
    EXPECT_EQ(out[1]->closed, 4);
    FreePathObjects(result);
    FreePathObjects(source);

    // The variable still holds the address freed above, so the null shows that a null source also
    // sets the out pointer.
    ApplyDotPattern(nullptr, &result, true, true, 1, 1, 0);
    EXPECT_EQ(result, nullptr);
}

} // namespace
