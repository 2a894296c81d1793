/*
 * Checks how burnt pixels are graded into levels and how graded rows become path pieces. A burn
 * image is turned into levels of 0 or 255, ComputeLevels grades it in place, and the result is
 * held against a formula, hand-worked values or the reference ring passes. The row scanners are
 * fed level rows directly, and the last test runs the whole chain through CImageEngraver.
 */
#include "grade_levels.h"

#include <gtest/gtest.h>

#include <string>

#include "engrave_reference.h"
#include "graded_rows.h"
#include "image_engraver.h"
#include "image_fixtures.h"

namespace tressle::test {
namespace {

// Builds a burnt square of size pixels a side inside an unburnt border of margin pixels.
// Square(20, 2) is 24 by 24 with rows and columns 2 to 21 burnt, the bounds the ring test counts
// from.
BitImage Square(int size, int margin) {
    const int n = size + 2 * margin;
    BitImage image(static_cast<std::size_t>(n), std::vector<bool>(static_cast<std::size_t>(n), false));
    for (int r = margin; r < margin + size; ++r)
        for (int c = margin; c < margin + size; ++c) image[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
    return image;
}

TEST(GradeLevels, RingsRiseFromTheEdgeOfASquare) {
    LevelImage levels = LevelsOf(Square(20, 2));
    ComputeLevels(levels, 4); // s = 63
    for (int r = 0; r < levels.height; ++r)
        for (int c = 0; c < levels.width; ++c) {
            // The distance to the nearest edge picks the ring. On a middle row, column 2 gives 0
            // and level 63, column 4 gives 2 and level 189, and a distance of 3 or more gets the
            // full 255, not 4 * 63 = 252. A negative distance lies in the border.
            const int inside = std::min(std::min(c - 2, r - 2), std::min(21 - c, 21 - r)); // 0 on the square's edge
            const int want = inside < 0 ? 0 : inside < 3 ? 63 * (inside + 1) : 255;
            ASSERT_EQ(levels.at(c, r), want) << c << "," << r;
        }
}

TEST(GradeLevels, OneRingBurnsAllAndTooManyRingsLeaveTheImage) {
    const BitImage square = Square(20, 2);
    LevelImage one = LevelsOf(square);
    ComputeLevels(one, 1);
    EXPECT_EQ(one.values, LevelsOf(square).values);
    // With 300 rings the step 255 / 300 is 0 in whole numbers; the image is expected back
    // unchanged, not blank.
    LevelImage many = LevelsOf(square);
    ComputeLevels(many, 300);
    EXPECT_EQ(many.values, LevelsOf(square).values);
}

TEST(GradeLevels, ARidgeAndTheSlopesBelowItAreRaised) {
    // A stroke three pixels high across the image: levels 63, 126, 63 (s = 63).
    // The ridge (126, k = 2) becomes e = 126 + 129 / 3 = 169 and its slopes 169 - 84.
    BitImage stroke(5, std::vector<bool>(10, false));
    for (std::size_t r = 1; r <= 3; ++r) stroke[r].assign(10, true);
    LevelImage levels = LevelsOf(stroke);
    ComputeLevels(levels, 4);
    const int want[5] = {0, 85, 169, 85, 0};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(levels.at(c, r), want[r]) << c << "," << r;
}

// The distance transform and the memoised ridge spread agree with ring passes
// and the recursive spread.
TEST(GradeLevels, AgreeWithRingPassesAndTheRecursiveSpreadOnRandomImages) {
    const unsigned base = 4242;
    for (unsigned k = 0; k < 80; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int w = std::uniform_int_distribution<int>(1, 48)(rng);
        const int h = std::uniform_int_distribution<int>(1, 36)(rng);
        const BitImage burn = k % 4 == 0 ? RandomBits(rng, w, h, 0.7) : RandomBlobs(rng, w, h, 5);
        const int rings = k % 10 == 9 ? 255 : std::uniform_int_distribution<int>(1, 20)(rng);
        LevelImage fast = LevelsOf(burn), slow = LevelsOf(burn);
        ComputeLevels(fast, rings);
        ReferenceComputeLevels(slow, rings);
        ASSERT_EQ(fast.values, slow.values) << w << "x" << h << " rings " << rings;
    }
}

// A piece lasts while the level changes by the same amount from pixel to pixel: 189 to 255 is a
// step of 66 after steps of 63, so a new piece starts at 4. A fall of 63 already under way takes
// in the 0 pixel and ends at 10, while a single last pixel of 63 before a 0 stays flat. Backward
// pieces start from a pixel's right edge.
TEST(GradedRows, PiecesOfConstantStep) {
    struct Case {
        std::vector<std::uint8_t> row;
        std::vector<Seg> forward;  // x0, x1 and levels; y is 3
        std::vector<Seg> backward;
    };
    const Case cases[] = {
        {{0, 63, 126, 189, 255, 255, 189, 126, 63, 0},
         {{1, 3, 4, 3, 1, 63, 189}, {4, 3, 6, 3, 1, 255, 255}, {6, 3, 10, 3, 1, 189, 0}},
         {{9, 3, 6, 3, 1, 63, 189}, {6, 3, 4, 3, 1, 255, 255}, {4, 3, 0, 3, 1, 189, 0}}},
        // A lone pixel ends at the next pixel's near edge.
        {{0, 90, 0, 0}, {{1, 3, 2, 3, 1, 90, 90}}, {{2, 3, 1, 3, 1, 90, 90}}},
        // Pieces that start at the last pixel are kept.
        {{0, 63, 126, 63}, {{1, 3, 3, 3, 1, 63, 126}, {3, 3, 4, 3, 1, 63, 63}},
         {{4, 3, 2, 3, 1, 63, 126}, {2, 3, 1, 3, 1, 63, 63}}},
        {{0, 0, 0, 200}, {{3, 3, 4, 3, 1, 200, 200}}, {{4, 3, 3, 3, 1, 200, 200}}},
        {{0, 0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto w = static_cast<std::int32_t>(c.row.size());
        ScanSink forward, backward;
        ScanGradedRowForward(c.row.data(), w, 3.0, forward);
        ScanGradedRowBackward(c.row.data(), w, 3.0, backward);
        EXPECT_EQ(SegmentsOf(forward.head()), c.forward) << Describe(SegmentsOf(forward.head()));
        EXPECT_EQ(SegmentsOf(backward.head()), c.backward) << Describe(SegmentsOf(backward.head()));
    }
}

TEST(GradeMode, ScanLinesCarryTheRampAndRefuseWhatCannotRamp) {
    auto image = MakeOneBit(Square(20, 2), 2.4, 2.4); // 10 px a mm
    CImageEngraver engraver;
    engraver.oneWay = 1;
    engraver.rowOrder = 1;
    // Lines fall on rows 0 and 12 of 24; row 0 lies in the border and yields nothing.
    engraver.lineStep = 1.2; // the middle row only
    engraver.levelStep = 0.4; // 4 rings
    ASSERT_EQ(engraver.LoadBitmap(image->record), 1);
    PathObject* result = engraver.ScanLines();
    const std::vector<Seg> segs = SegmentsOf(result);
    FreePathObjects(result);
    ASSERT_EQ(segs.size(), 3u) << Describe(segs);
    EXPECT_EQ(segs[0].flag, 1);
    EXPECT_EQ(segs[0].startLevel, 63);
    EXPECT_EQ(segs[0].endLevel, 189);
    EXPECT_EQ(segs[1].startLevel, 255);
    EXPECT_EQ(segs[2].startLevel, 189);
    EXPECT_EQ(segs[2].endLevel, 0); // a falling ramp runs on over the first unburnt pixel

    // The bitmap is not loaded again, so a single piece at 255 also shows that the previous scan
    // left no ramp behind in it.
    engraver.levelStep = 30.0; // 300 rings: no ramp, still graded pieces
    result = engraver.ScanLines();
    const std::vector<Seg> flat = SegmentsOf(result);
    FreePathObjects(result);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].flag, 1);
    EXPECT_EQ(flat[0].startLevel, 255);

    // 0.05 mm is half a pixel here, so no ring fits and the scan gives null, unlike a levelStep of
    // 0, which means an ungraded scan.
    engraver.levelStep = 0.05; // below one ring
    EXPECT_EQ(engraver.ScanLines(), nullptr);
}

} // namespace
} // namespace tressle::test
