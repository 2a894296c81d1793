// The plain scan split into bands on several threads gives the records of
// the pixel walk, in order, with the box of a single pass.
#include "image_engraver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engrave_reference.h"
#include "image_fixtures.h"

namespace tressle::test {
namespace {

struct Scan {
    std::vector<Seg> segments;
    // Holds minX, minY, maxX, maxY, and stays zero when the scan gives no result, so two empty
    // scans still compare equal.
    double box[4] = {};
};

Scan ScanWith(const EngraveImage& record, int oneWay, int rowOrder, double lineStep, double reverseOffset,
              BandPlan plan) {
    // A new engraver for each scan, so nothing carries over from one band plan to the next.
    CImageEngraver engraver;
    engraver.oneWay = oneWay;
    engraver.rowOrder = rowOrder;
    engraver.lineStep = lineStep;
    engraver.reverseOffset = reverseOffset;
    engraver.bandPlan = plan;
    engraver.LoadBitmap(record);
    PathObject* result = engraver.ScanLines();
    Scan scan;
    // Segments and box are copied out here because the result is freed before returning.
    scan.segments = SegmentsOf(result);
    if (result != nullptr) {
        scan.box[0] = result->minX, scan.box[1] = result->minY, scan.box[2] = result->maxX, scan.box[3] = result->maxY;
    }
    FreePathObjects(result);
    return scan;
}

// Random images with empty rows, so that serpentine turns cross band edges.
BitImage WithEmptyRows(std::mt19937& rng, BitImage image) {
    // Clears about a third of the rows and keeps their width, as the image must stay rectangular.
    for (auto& row : image)
        if (rng() % 3 == 0) row.assign(row.size(), false);
    return image;
}

TEST(PlainScanBands, AgreeWithThePixelWalkOnRandomImages) {
    const unsigned base = 4242;
    // Each plan is {threads, lines per band}. Bands of 1, 2, 7 and 16 lines put the edges at
    // different places relative to the empty rows.
    const BandPlan plans[] = {{3, 1}, {4, 2}, {2, 7}, {8, 16}};
    for (unsigned k = 0; k < 24; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int w = std::uniform_int_distribution<int>(1, 300)(rng);
        const int h = std::uniform_int_distribution<int>(1, 90)(rng);
        const double density = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const BitImage burn = WithEmptyRows(rng, k % 3 == 0 ? RandomBlobs(rng, w, h, 6) : RandomBits(rng, w, h, density));
        // Random padding bits must not show up as burnt pixels past the right edge.
        auto image = MakeOneBit(burn, w * 0.1, h * 0.1, 0.0, 0.0, &rng);
        // Pixels are 0.1 mm high, so a step of 0.1 gives one line per row and 0.037 gives two or
        // three.
        const double lineStep = k % 2 == 0 ? 0.1 : 0.037;
        for (int oneWay = 0; oneWay <= 1; ++oneWay)
            for (int rowOrder = 0; rowOrder <= 1; ++rowOrder) {
                // Whole pixels per metre, normally 10000, but the cast truncates: for w = 3, 3 *
                // 0.1 is slightly above 0.3 and the result is 9999. Simplifying the formula to a
                // constant would lose that.
                const int xPels = static_cast<int>(double(w) * 1000.0 / (w * 0.1));
                const int yPels = static_cast<int>(double(h) * 1000.0 / (h * 0.1));
                // The reference wants the line step in pixels: 10000 * 0.037 * 0.001 is 0.37 of a
                // row.
                std::vector<Seg> want = ReferenceScanRows(burn, yPels * lineStep * 0.001, rowOrder, oneWay);
                for (Seg& seg : want) {
                    // Pixels become millimetres, 0.1 each at 10000 per metre. The quotient is
                    // formed first; multiplying by 1000 before dividing could round differently.
                    seg.x0 *= 1000.0 / xPels, seg.x1 *= 1000.0 / xPels;
                    seg.y0 *= 1000.0 / yPels, seg.y1 *= 1000.0 / yPels;
                }
                const Scan single = ScanWith(image->record, oneWay, rowOrder, lineStep, 0.0, {1, 0});
                ASSERT_EQ(single.segments, want) << "oneWay " << oneWay << " rowOrder " << rowOrder;
                for (const BandPlan& plan : plans) {
                    const Scan banded = ScanWith(image->record, oneWay, rowOrder, lineStep, 0.0, plan);
                    ASSERT_EQ(banded.segments, want) << "threads " << plan.threads << " lines " << plan.linesPerBand;
                    // The reference yields no box, so the single pass supplies the expected one.
                    for (int i = 0; i < 4; ++i) EXPECT_EQ(banded.box[i], single.box[i]) << "box " << i;
                }
            }
    }
}

// The reverse offset and the box follow each line's own direction.
TEST(PlainScanBands, ReverseOffsetAndBoxMatchASinglePass) {
    // The expected values come from a single pass instead of the pixel walk, since
    // ReferenceScanRows is given no reverse offset.
    std::mt19937 rng(99);
    const BitImage burn = WithEmptyRows(rng, RandomBits(rng, 517, 203, 0.3));
    auto image = MakeOneBit(burn, 51.7, 20.3, -3.0, 4.0);
    const Scan single = ScanWith(image->record, 0, 1, 0.1, 0.25, {1, 0});
    // Two empty results would be equal too, so the image must really give segments.
    ASSERT_FALSE(single.segments.empty());
    // Bands of 3 lines split the 203 rows into many bands, while 1000 lines per band exceeds the
    // whole image and leaves one.
    for (const BandPlan plan : {BandPlan{5, 3}, BandPlan{0, 0}, BandPlan{2, 1000}}) {
        const Scan banded = ScanWith(image->record, 0, 1, 0.1, 0.25, plan);
        EXPECT_EQ(banded.segments, single.segments);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(banded.box[i], single.box[i]) << "box " << i;
    }
}

// A tiny line step over a few rows: 100000 lines, planned in several
// windows, with turns carried across them.
TEST(PlainScanBands, ManyLinesOverFewRowsMatchTheReference) {
    const BitImage burn = {{true, true, false, true}, {false, false, false, false}, {false, true, true, false},
                           {true, false, false, true}};
    auto image = MakeOneBit(burn, 0.4, 100.0); // 40 px a metre upwards: 0.00004 px a line
    const int yPels = static_cast<int>(4 * 1000.0 / 100.0);
    const int xPels = static_cast<int>(4 * 1000.0 / 0.4);
    for (int oneWay = 0; oneWay <= 1; ++oneWay) {
        // The step is 40 * 0.001 * 0.001 = 0.00004 rows, so each row is scanned about 25000 times.
        std::vector<Seg> want = ReferenceScanRows(burn, yPels * 0.001 * 0.001, 1, oneWay);
        for (Seg& seg : want) {
            seg.x0 *= 1000.0 / xPels, seg.x1 *= 1000.0 / xPels;
            seg.y0 *= 1000.0 / yPels, seg.y1 *= 1000.0 / yPels;
        }
        // The rows hold 2, 0, 1 and 2 burnt runs, five in all, which makes about 125000 runs over
        // the whole scan.
        ASSERT_GT(want.size(), 100000u);
        for (const BandPlan plan : {BandPlan{1, 0}, BandPlan{4, 0}, BandPlan{3, 1000}}) {
            const Scan scan = ScanWith(image->record, oneWay, 1, 0.001, 0.0, plan);
            // Sizes are compared first, so lost or doubled lines show up as a count; the
            // comparison below only tells equal from unequal.
            ASSERT_EQ(scan.segments.size(), want.size()) << "threads " << plan.threads;
            EXPECT_TRUE(scan.segments == want) << "threads " << plan.threads;
        }
    }
}

} // namespace
} // namespace tressle::test
