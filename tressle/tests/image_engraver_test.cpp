/*
 * Checks the scanning of images into engraving lines, from single packed rows up to whole bitmaps.
 * The whole-bitmap tests build a record with a known size in millimetres, pass it through Engrave
 * and compare the returned segments with worked-out ones, with a slow pixel walk, or with those of
 * a 1-bit twin. Most comparisons are exact to the last bit of a double, so expected values must be
 * computed with the same order of arithmetic as the library's.
 */
#include "image_engraver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engrave_reference.h"
#include "image_fixtures.h"

namespace tressle::test {
namespace {

// A burn image from rows of '#' (burnt) and '.', first stored row first.
BitImage Bits(const std::vector<std::string>& rows) {
    BitImage image;
    for (const std::string& r : rows) {
        std::vector<bool> row;
        for (char ch : r) row.push_back(ch == '#');
        image.push_back(row);
    }
    return image;
}

// With these defaults a scan goes one way, from the first stored row, 1 mm a line; a levelStep of
// 0 gives plain lines with flag 0 and level 255.
struct Settings {
    int oneWay = 1;
    int rowOrder = 1;
    double lineStep = 1.0;
    double levelStep = 0.0;
    double reverseOffset = 0.0;
};

// Runs one scan on a fresh engraver, so no setting carries over from an earlier call, and copies
// the segments out before freeing the ring. lineStepAfter, when given, receives the step as the
// engraver left it, which can differ from the one asked for.
std::vector<Seg> Engrave(const EngraveImage& record, const Settings& s, double* lineStepAfter = nullptr) {
    CImageEngraver engraver;
    engraver.oneWay = s.oneWay;
    engraver.rowOrder = s.rowOrder;
    engraver.lineStep = s.lineStep;
    engraver.levelStep = s.levelStep;
    engraver.reverseOffset = s.reverseOffset;
    engraver.LoadBitmap(record);
    PathObject* result = engraver.ScanLines();
    if (lineStepAfter != nullptr) *lineStepAfter = engraver.lineStep;
    std::vector<Seg> segs = SegmentsOf(result);
    FreePathObjects(result);
    return segs;
}

TEST(ImageScanRows, OneBitRowsGiveTheirRunsInBothDirections) {
    struct Case {
        const char* row;
        std::vector<std::pair<double, double>> forward;
    };
    // The last two rows are wider than 32 pixels, so that a run crosses from one word into the
    // next (24 to 54) and a lone pixel sits in the third word (72).
    const Case cases[] = {
        {"..####....", {{2, 6}}},
        {"##########", {{0, 10}}},
        {".##..###..", {{1, 3}, {5, 8}}},
        {"..........", {}},
        {"#........#", {{0, 1}, {9, 10}}},
        {"........................##############################", {{24, 54}}},
        {"#.......................................................................#", {{0, 1}, {72, 73}}},
    };
    for (const Case& c : cases) {
        const std::string row = c.row;
        const int width = static_cast<int>(row.size());
        // Set bits mean burn for the row scanners, so this padding would lengthen the run of the
        // full ten-pixel row past x = 10 if the scan did not stop at the width.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>((width + 31) / 32 * 4), 0xFF); // padding set
        for (int i = 0; i < width; ++i)
            if (row[static_cast<std::size_t>(i)] == '.') bytes[static_cast<std::size_t>(i / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (i % 8)));
        ScanSink forward, backward;
        ScanRowForward(bytes.data(), width, 7.0, forward);
        ScanRowBackward(bytes.data(), width, 7.0, backward);
        std::vector<Seg> wantForward, wantBackward;
        for (auto [a, b] : c.forward) wantForward.push_back({a, 7.0, b, 7.0, 0, 255, 255});
        for (auto it = c.forward.rbegin(); it != c.forward.rend(); ++it)
            wantBackward.push_back({it->second, 7.0, it->first, 7.0, 0, 255, 255});
        EXPECT_EQ(SegmentsOf(forward.head()), wantForward) << c.row;
        EXPECT_EQ(SegmentsOf(backward.head()), wantBackward) << c.row;
    }
}

TEST(ImageScanRows, BlackPixelsOfABlackAndWhiteImageAreBurnt) {
    // The lower left corner is at (100, -50) and the image is 1 mm high, so the first row's line
    // lies at -50 + 1 = -49 and the run from pixel 2 starts at 102.
    auto image = MakeOneBit(Bits({"..####...."}), 10.0, 1.0, 100.0, -50.0);
    EXPECT_EQ(Engrave(image->record, {}), (std::vector<Seg>{{102, -49, 106, -49, 0, 255, 255}}));
}

TEST(ImageScanRows, RowsWithoutRunsDoNotTurnTheSerpentine) {
    auto image = MakeOneBit(Bits({"##...", ".....", "..##.", "#....", ".#..."}), 5.0, 5.0);
    Settings s;
    // Row 1 is blank, and row 2 still runs right to left; counting the blank row as a turn would
    // send it left to right.
    s.oneWay = 0;
    EXPECT_EQ(Engrave(image->record, s), (std::vector<Seg>{{0, 5, 2, 5, 0, 255, 255},
                                                          {4, 3, 2, 3, 0, 255, 255},
                                                          {0, 2, 1, 2, 0, 255, 255},
                                                          {2, 1, 1, 1, 0, 255, 255}}));
}

TEST(ImageScanRows, RowOrderChoosesTheSideAndTheHeights) {
    auto image = MakeOneBit(Bits({"#..", ".#.", "..#"}), 3.0, 3.0);
    Settings s;
    s.rowOrder = 1; // from the first stored row down
    EXPECT_EQ(Engrave(image->record, s), (std::vector<Seg>{{0, 3, 1, 3, 0, 255, 255},
                                                          {1, 2, 2, 2, 0, 255, 255},
                                                          {2, 1, 3, 1, 0, 255, 255}}));
    // The same stored row gets another height: row 0 lies at 3, its upper edge, when scanning
    // down, and at 2, its lower edge, when scanning up.
    s.rowOrder = 0; // from the last stored row up
    EXPECT_EQ(Engrave(image->record, s), (std::vector<Seg>{{2, 0, 3, 0, 0, 255, 255},
                                                          {1, 1, 2, 1, 0, 255, 255},
                                                          {0, 2, 1, 2, 0, 255, 255}}));
}

TEST(ImageScanRows, AFractionalStepReadsTheRowsOfTheAccumulatedHeight) {
    // Row r holds one pixel at column r, so a segment's x tells which row was read.
    auto image = MakeOneBit(Bits({"#...", ".#..", "..#.", "...#"}), 4.0, 4.0);
    Settings s;
    s.lineStep = 0.3; // 0.3 pixels
    std::vector<Seg> want;
    // Adding the step again and again, not multiplying it, gives the same rounding as the scan,
    // which the exact comparison needs. For example, t = 1.2 reads row 1 and lies at 4 - 1.2 =
    // 2.8.
    for (double t = 0.0; std::trunc(t) < 4; t += 0.3) {
        const double row = std::trunc(t);
        want.push_back({row, 4.0 - t, row + 1, 4.0 - t, 0, 255, 255});
    }
    EXPECT_EQ(Engrave(image->record, s), want);
    EXPECT_EQ(want.size(), 14u); // 0.3 added 13 times stays below 4
}

TEST(ImageScanRows, LineStepIsAtLeastOneMicronAndSkipsRows) {
    BitImage diagonal(100, std::vector<bool>(100, false)); // row r burns column r
    for (std::size_t r = 0; r < 100; ++r) diagonal[r][r] = true;
    auto image = MakeOneBit(diagonal, 10.0, 10.0);
    Settings s;
    s.lineStep = 0.2; // 2 pixels: every second row
    const std::vector<Seg> segs = Engrave(image->record, s);
    ASSERT_EQ(segs.size(), 50u);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        // Line i reads row 2i, whose burnt pixel starts at 2i * 0.1 mm.
        EXPECT_NEAR(segs[i].x0, 0.2 * double(i), 1e-12) << i;
        EXPECT_NEAR(segs[i].y0, 10.0 - 0.2 * double(i), 1e-12) << i;
    }

    double after = 0.0;
    // Raised to 0.001 mm, the step puts 1000 lines on a single row 1 mm high.
    s.lineStep = 0.0004;
    auto tiny = MakeOneBit(Bits({"#"}), 1.0, 1.0);
    EXPECT_EQ(Engrave(tiny->record, s, &after).size(), 1000u);
    EXPECT_EQ(after, 0.001);
}

TEST(ImageScanRows, ReverseOffsetMovesRightToLeftLinesOfSerpentineScansOnly) {
    auto image = MakeOneBit(Bits({"##..", "##..", "##.."}), 4.0, 3.0);
    Settings s;
    s.reverseOffset = 0.25;
    s.oneWay = 1;
    for (const Seg& seg : Engrave(image->record, s)) EXPECT_EQ(seg.x0, 0.0);
    // In the serpentine the middle line would run from 2 to 0, and both its ends move by 0.25.
    s.oneWay = 0;
    EXPECT_EQ(Engrave(image->record, s), (std::vector<Seg>{{0, 3, 2, 3, 0, 255, 255},
                                                          {2.25, 2, 0.25, 2, 0, 255, 255},
                                                          {0, 1, 2, 1, 0, 255, 255}}));
}

// The runs found a word at a time agree with a walk over every pixel.
TEST(ImageScanRows, AgreeWithThePixelWalkOnRandomImages) {
    const unsigned base = 20240611;
    for (unsigned k = 0; k < 60; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int w = std::uniform_int_distribution<int>(1, 200)(rng);
        const int h = std::uniform_int_distribution<int>(1, 30)(rng);
        const double density = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const BitImage burn = k % 3 == 0 ? RandomBlobs(rng, w, h, 6) : RandomBits(rng, w, h, density);
        // The generator also fills the row padding with random bits, which must not affect the
        // result.
        auto image = MakeOneBit(burn, w * 0.1, h * 0.1, 0.0, 0.0, &rng);
        for (int oneWay = 0; oneWay <= 1; ++oneWay)
            for (int rowOrder = 0; rowOrder <= 1; ++rowOrder) {
                Settings s{oneWay, rowOrder, k % 2 == 0 ? 0.1 : 0.037, 0.0, 0.0};
                // Pixels per metre are cut to a whole number, as the engraver's must be for the
                // results to agree. For w = 3, 3 * 0.1 is slightly above 0.3 and the quotient
                // drops to 9999, not 10000, which changes the scale of x.
                const int xPels = static_cast<int>(double(w) * 1000.0 / (w * 0.1));
                const int yPels = static_cast<int>(double(h) * 1000.0 / (h * 0.1));
                // The walk counts in pixels: at 10000 pixels a metre a step of 0.1 mm is 1 pixel a
                // line, and 0.037 mm is 0.37.
                std::vector<Seg> want = ReferenceScanRows(burn, yPels * s.lineStep * 0.001, rowOrder, oneWay);
                const double sx = 1000.0 / xPels, sy = 1000.0 / yPels;
                for (Seg& seg : want) {
                    seg.x0 *= sx, seg.x1 *= sx, seg.y0 *= sy, seg.y1 *= sy;
                }
                const std::vector<Seg> got = Engrave(image->record, s);
                ASSERT_EQ(got, want) << "oneWay " << oneWay << " rowOrder " << rowOrder;
            }
    }
}

// An 8-bit image scans exactly as the 1-bit image thresholded at luminance 128.
TEST(ImageScanRows, EightBitImagesScanAsTheirOneBitTwins) {
    const unsigned base = 777;
    for (unsigned k = 0; k < 12; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<std::uint8_t> palette(256 * 4);
        for (auto& b : palette) b = static_cast<std::uint8_t>(rng());
        // These greys lie on either side of 128, and odd k uses just these two entries, so the
        // threshold is tested closely.
        for (int i = 0; i < 4; ++i) palette[static_cast<std::size_t>(i)] = 127;     // entry 0: grey 127, burnt
        for (int i = 4; i < 8; ++i) palette[static_cast<std::size_t>(i)] = 130;     // entry 1: grey 130, kept
        const int w = std::uniform_int_distribution<int>(1, 70)(rng);
        const int h = std::uniform_int_distribution<int>(1, 25)(rng);
        std::vector<std::vector<std::uint8_t>> indexes(static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w)));
        BitImage twin(static_cast<std::size_t>(h), std::vector<bool>(static_cast<std::size_t>(w)));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const auto v = static_cast<std::uint8_t>(k % 2 == 0 ? rng() : rng() % 2);
                indexes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
                const std::uint8_t* e = &palette[static_cast<std::size_t>(v) * 4];
                twin[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<int>(0.59 * e[1] + 0.30 * e[2] + 0.11 * e[0]) < 128;
            }
        auto eight = MakeEightBit(indexes, palette, w * 0.25, h * 0.2, 3.0, -7.0);
        auto one = MakeOneBit(twin, w * 0.25, h * 0.2, 3.0, -7.0);
        for (int mode = 0; mode < 8; ++mode) {
            // In mode, 1 sets oneWay, 2 sets rowOrder and 4 turns on grading with 0.6, so the
            // eight runs cover every combination.
            Settings s{mode & 1, (mode >> 1) & 1, 0.13, (mode & 4) != 0 ? 0.6 : 0.0, 0.07};
            EXPECT_EQ(Engrave(eight->record, s), Engrave(one->record, s)) << "mode " << mode;
        }
    }
}

} // namespace
} // namespace tressle::test
