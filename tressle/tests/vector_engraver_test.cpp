/*
 * Tests the filling of closed outlines with scan lines, in plain and in grade mode. The fixed
 * cases run CVectorEngraver through the Engrave helper, which returns the result as plain values,
 * and check line counts, positions, direction and flags. The last two tests call the scan and
 * raster steps directly on seeded random outlines and demand exact agreement with the slow
 * reference versions. Rings own their outlines; results of the engraver and of ScanIntersect are
 * freed by the test code.
 */
#include "vector_engraver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "edge_table.h"
#include "engrave_reference.h"
#include "ring_fixtures.h"

namespace tressle::test {
namespace {

struct Fill {
    int oneWay = 1;
    int rowOrder = 0;
    double lineStep = 0.1;
    double levelStep = 0.0;
    double reverseOffset = 0.0;
};

std::vector<Seg> Engrave(Ring& ring, const Fill& f, bool* isNull = nullptr) {
    CVectorEngraver engraver;
    engraver.oneWay = f.oneWay;
    engraver.rowOrder = f.rowOrder;
    engraver.lineStep = f.lineStep;
    engraver.levelStep = f.levelStep;
    engraver.reverseOffset = f.reverseOffset;
    PathObject* result = engraver.Engrave(ring.head);
    // Tells a null result from one without segments, which the returned vector alone could not. It
    // is noted before the result is freed.
    if (isNull != nullptr) *isNull = result == nullptr;
    std::vector<Seg> segs = SegmentsOf(result);
    FreePathObjects(result);
    return segs;
}

// Segments grouped by line (equal y, consecutive).
std::vector<std::vector<Seg>> Lines(const std::vector<Seg>& segs) {
    std::vector<std::vector<Seg>> lines;
    for (const Seg& s : segs) {
        // The comparison is exact and looks only at the previous segment, so a y that comes back
        // after another line opens a new group.
        if (lines.empty() || lines.back().back().y0 != s.y0) lines.emplace_back();
        lines.back().push_back(s);
    }
    return lines;
}

TEST(VectorFill, ASquareGivesOneLineEveryStepFromTheBottom) {
    Ring ring({MakeRect(0, 0, 10, 10)});
    const std::vector<Seg> segs = Engrave(ring, {});
    // A height of 10 at a step of 0.1 gives lines at 0.0 to 9.9; the top edge itself gets none.
    ASSERT_EQ(segs.size(), 100u);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        EXPECT_NEAR(segs[i].y0, 0.1 * double(i), 1e-9) << i;
        EXPECT_EQ(segs[i].y1, segs[i].y0);
        EXPECT_NEAR(segs[i].x0, 0.0, 1e-9);
        EXPECT_NEAR(segs[i].x1, 10.0, 1e-9);
        EXPECT_EQ(segs[i].flag, 0);
        EXPECT_EQ(segs[i].startLevel, 255);
    }
    Fill down;
    down.rowOrder = 1; // from the top, each line right to left
    const std::vector<Seg> top = Engrave(ring, down);
    ASSERT_EQ(top.size(), 100u);
    EXPECT_NEAR(top[0].y0, 9.9, 1e-9);
    EXPECT_NEAR(top[99].y0, 0.0, 1e-9);
    for (const Seg& s : top) EXPECT_GT(s.x0, s.x1);
}

TEST(VectorFill, SegmentsPerLineFollowTheOutlines) {
    struct Case {
        const char* what;
        std::vector<PathObject*> objects;
        std::vector<std::size_t> perLine; // segments on the lines, bottom up
    };
    std::vector<std::size_t> twoSquares(100, 2), shared(100, 1), hole(100, 1);
    for (std::size_t i = 30; i < 70; ++i) hole[i] = 2;
    Case cases[] = {
        {"two squares side by side", {MakeRect(0, 0, 10, 10), MakeRect(20, 0, 30, 10)}, twoSquares},
        {"two squares sharing an edge", {MakeRect(0, 0, 10, 10), MakeRect(10, 0, 20, 10)}, shared},
        {"a square with a square hole", {MakeRect(0, 0, 10, 10), MakeRect(3, 3, 7, 7)}, hole},
    };
    for (Case& c : cases) {
        // The table only holds plain pointers; ownership passes to the ring here, so each case can
        // be used once.
        Ring ring(c.objects);
        const auto lines = Lines(Engrave(ring, {}));
        std::vector<std::size_t> counts;
        for (const auto& line : lines) counts.push_back(line.size());
        EXPECT_EQ(counts, c.perLine) << c.what;
    }
}

TEST(VectorFill, OpenOutlinesAreNotFilled) {
    // Three sides of a square: the last point is (0, 10), not the first one, so the left side is
    // missing.
    Ring ring({MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})});
    bool isNull = false;
    EXPECT_TRUE(Engrave(ring, {}, &isNull).empty());
    EXPECT_TRUE(isNull);
}

TEST(VectorFill, LineStepsWholeAndFractional) {
    const struct {
        double step;
        bool whole;
    } table[] = {{1.0, true}, {2.0, true}, {2.005, true}, {2.995, true}, {2.5, false},
                 {0.999, false}, {0.005, false}, {0.001, false}, {0.1, false}};
    // 2.005 and 2.995 count as whole although they are 0.005 off, while 0.999 does not, though it
    // is closer to an integer: steps below 1 are not whole.
    for (const auto& t : table) EXPECT_EQ(IsWholeLineStep(t.step), t.whole) << t.step;

    Ring ring({MakeRect(0, 0, 10, 10)});
    Fill two;
    two.lineStep = 2.0; // unscaled: every second unit line
    std::vector<double> ys;
    for (const Seg& s : Engrave(ring, two)) ys.push_back(s.y0);
    // Compared exactly, which works because an unscaled whole step yields whole numbers.
    EXPECT_EQ(ys, (std::vector<double>{0, 2, 4, 6, 8}));

    // Steps below 0.01 mm are scaled to one unit and end: 200 lines over 1 mm.
    Ring small({MakeRect(0, 0, 1, 1)});
    Fill fine;
    fine.lineStep = 0.005;
    const std::vector<Seg> lines = Engrave(small, fine);
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NEAR(lines[199].y0, 0.995, 1e-12);
}

TEST(VectorFill, SerpentineTurnsEverySecondLineAndShiftsIt) {
    Ring ring({MakeRect(0, 0, 10, 10)});
    Fill f;
    f.oneWay = 0;
    f.lineStep = 1.0;
    f.reverseOffset = 0.5;
    const std::vector<Seg> segs = Engrave(ring, f);
    ASSERT_EQ(segs.size(), 10u);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const bool back = i % 2 == 1;
        // Odd lines run from right to left and are shifted by reverseOffset as a whole: 10 to 0
        // becomes 10.5 to 0.5. These values are exact in binary, so no tolerance is needed.
        EXPECT_EQ(segs[i].x0, back ? 10.5 : 0.0) << i;
        EXPECT_EQ(segs[i].x1, back ? 0.5 : 10.0) << i;
    }
}

TEST(VectorFill, GradeModeGoesThroughTheRaster) {
    Ring ring({MakeRect(0, -3, 4, 1)});
    // Kept to prove that the engraver leaves the caller's coordinates as they were.
    const Ring before = ring.Copy();
    Fill f;
    f.levelStep = 0.5;
    const std::vector<Seg> segs = Engrave(ring, f);
    ASSERT_FALSE(segs.empty());
    for (const Seg& s : segs) EXPECT_EQ(s.flag, 1);
    EXPECT_NEAR(segs.front().x0, 0.0, 0.05);
    // From -3 in steps of 0.1 the last line below the top edge is at 0.9, which the tolerance of
    // 0.15 admits.
    EXPECT_NEAR(segs.back().y0, 1.0, 0.15);
    EXPECT_EQ(ShapeOf(ring.head).coords, ShapeOf(before.head).coords);
    EXPECT_EQ(ring.head->minY, -3.0); // only the box is stored
    EXPECT_EQ(ring.head->maxX, 4.0);
}

TEST(VectorFill, GradeModeRasterStaysInsideItsRowsAcrossZero) {
    // Scaled by 40 the box runs from y = -0.8 to 2.4: three rows, four sample
    // lines. Every scan line must sample a row of the raster and so be graded,
    // one every 0.01 mm from the bottom edge to below the top, each spanning
    // the box (a raster pixel of 0.025 mm may reach past its right side).
    for (double x0 : {0.0, -0.02, -0.013}) {
        Ring ring({MakeRect(x0, -0.02, x0 + 0.5, 0.06)});
        Fill f;
        f.levelStep = 0.1;
        f.lineStep = 0.01;
        const std::vector<Seg> segs = Engrave(ring, f);
        // The box is 0.08 high, so a step of 0.01 gives eight lines, from -0.02 to 0.05.
        ASSERT_EQ(segs.size(), 8u) << "x0 " << x0;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const Seg& s = segs[i];
            EXPECT_NEAR(s.y0, -0.02 + 0.01 * static_cast<double>(i), 1e-9) << "x0 " << x0 << " line " << i;
            EXPECT_EQ(s.y1, s.y0);
            EXPECT_EQ(s.flag, 1) << "x0 " << x0 << " line " << i;
            EXPECT_NEAR(s.x0, x0, 1e-9);
            EXPECT_GE(s.x1, x0 + 0.5 - 1e-9);
            // The right end may overshoot by up to one pixel, 1 / 40 = 0.025, but must not fall
            // short of the edge.
            EXPECT_LE(s.x1, x0 + 0.5 + 0.025 + 1e-9);
        }
    }
}

TEST(VectorFill, HugeGradeDrawingsFallBackToPlainLines) {
    // At 40 pixels per unit this square would need 120000 by 120000 pixels. The flag of 0 below
    // shows that the lines were made without grading despite levelStep; the step of 100 keeps them
    // to 30.
    Ring ring({MakeRect(0, 0, 3000, 3000)});
    Fill f;
    f.levelStep = 0.5;
    f.lineStep = 100.0;
    const std::vector<Seg> segs = Engrave(ring, f);
    ASSERT_EQ(segs.size(), 30u);
    for (const Seg& s : segs) EXPECT_EQ(s.flag, 0);
}

// A star-shaped outline around (cx, cy); on a grid of 0.5 when `grid`.
PathObject* RandomOutline(std::mt19937& rng, double cx, double cy, bool grid, bool closed) {
    std::uniform_real_distribution<double> radius(0.5, 6.0);
    const int n = std::uniform_int_distribution<int>(3, 12)(rng);
    std::vector<XY> points;
    for (int i = 0; i < n; ++i) {
        // The angle grows steadily while the radius jumps, which gives deep notches and so several
        // crossings on one scan line.
        const double a = 2 * M_PI * i / n, r = radius(rng);
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (grid) x = std::round(x * 2) / 2, y = std::round(y * 2) / 2;
        points.push_back({x, y});
    }
    if (closed) points.push_back(points.front());
    return MakePolyline(points);
}

Ring RandomOutlines(std::mt19937& rng) {
    Ring ring;
    const int count = std::uniform_int_distribution<int>(1, 8)(rng);
    // Drawn once for the whole ring, so that outlines on the grid can share vertices and edges
    // with each other.
    const bool grid = (rng() & 1) != 0;
    std::uniform_real_distribution<double> at(-15.0, 15.0);
    // About one outline in six stays open, so the comparisons also cover outlines that are not
    // closed.
    for (int i = 0; i < count; ++i) ring.Add(RandomOutline(rng, at(rng), at(rng), grid, rng() % 6 != 0));
    return ring;
}

// The edge table with its active edge list gives what crossing every edge on every line gives.
TEST(VectorFill, ScanLinesAgreeWithEveryEdgeOnEveryLine) {
    const unsigned base = 99001;
    for (unsigned k = 0; k < 80; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Ring ring = RandomOutlines(rng);
        const double step = std::uniform_real_distribution<double>(0.2, 3.0)(rng);
        for (int mode = 0; mode < 4; ++mode) {
            // The two bits of mode run through the four combinations of the last two arguments.
            PathSegment* fast = ScanIntersect(ring.head, step, mode & 1, mode >> 1);
            const std::vector<Seg> got = SegmentsOf(fast);
            // Freed before the assertion, because a failing ASSERT_EQ returns from the test at
            // once.
            FreePathSegments(fast);
            ASSERT_EQ(got, ReferenceScanIntersect(ring.head, step, mode & 1, mode >> 1)) << "mode " << mode;
        }
    }
}

TEST(VectorFill, RasterAgreesWithThePixelByPixelFill) {
    const unsigned base = 5150;
    for (unsigned k = 0; k < 40; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Ring ring = RandomOutlines(rng);
        const double s = std::uniform_real_distribution<double>(0.5, 4.0)(rng);
        const Raster fast = RasterizeObjects(ring.head, s);
        // The reference fill is given outlines already scaled, so a copy is scaled and the ring
        // keeps its own size. The bounds must be taken after the transform to match.
        Ring scaled = ring.Copy();
        TransformPathObjects(scaled.head, s, s, 0.0, 0.0);
        ScanBox box{};
        GetPathObjectsBounds(scaled.head, &box.minX, &box.minY, &box.maxX, &box.maxY);
        Raster slow;
        // Size and layout come from the fast raster, so that the two pixel vectors line up element
        // by element.
        slow.info = fast.info;
        slow.pixels.assign(fast.pixels.size(), 0xFF);
        ReferenceFillEvenOdd(slow, scaled.head, box);
        ASSERT_EQ(fast.pixels, slow.pixels) << fast.info.widthPx << "x" << fast.info.heightPx;
    }
}

} // namespace
} // namespace tressle::test
