// The engraving and hole-point exports as the main program calls them.
#include "tressle/tressle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engrave_reference.h"
#include "image_fixtures.h"
#include "ring_fixtures.h"

namespace tressle::test {
namespace {

BitImage Checker(int w, int h) {
    BitImage image(static_cast<std::size_t>(h), std::vector<bool>(static_cast<std::size_t>(w)));
    // Builds blocks 3 columns wide and 2 rows high. Row 0 is set in columns 0..2 and clear in
    // 3..5; row 2 is the other way round. A set bit is one to burn.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) image[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r / 2 + c / 3) % 2 == 0;
    return image;
}

TEST(EngraveExports, ImageScanLinesMapTheDirectionArguments) {
    // Twelve columns on 12 mm and six rows on 6 mm make one pixel per mm, so a step of 1.0 gives
    // one line per row.
    auto image = MakeOneBit(Checker(12, 6), 12.0, 6.0);
    // doubleDir 0: one way; engraveDir 0: from the first stored row, y falling.
    PathObject* r = ImageObjectEngrave(image->record, 0, 0, 1.0, 0.0, 0.0);
    ASSERT_NE(r, nullptr);
    // SegmentsOf copies the values, so the list stays valid after the release that follows.
    const std::vector<Seg> oneWay = SegmentsOf(r);
    ObjectReleaseData();
    EXPECT_EQ(oneWay.front().y0, 6.0);
    for (const Seg& s : oneWay) EXPECT_LT(s.x0, s.x1);

    r = ImageObjectEngrave(image->record, 1, 1, 1.0, 0.0, 0.5);
    ASSERT_NE(r, nullptr);
    const std::vector<Seg> serpentine = SegmentsOf(r);
    ObjectReleaseData();
    EXPECT_EQ(serpentine.front().y0, 0.0);
    bool anyBack = false;
    for (const Seg& s : serpentine) anyBack = anyBack || s.x0 > s.x1;
    // One segment with x0 > x1 is enough to show that some line runs backwards.
    EXPECT_TRUE(anyBack);
}

TEST(EngraveExports, RefusedImageRecordsGiveNullAndEmptyTheSlot) {
    struct Case {
        const char* what;
        void (*change)(EngraveImage&);
    };
    // Each entry spoils a good 12 x 6 record. Width 40 needs 5 bytes a row. Rows of 2^30 bytes
    // times 64 make 2^36, whose low 32 bits are 0, so a 32-bit product would look small enough. A
    // width of 1e5 mm leaves 12 pixels on 100 m, or 0.12 per metre.
    const Case cases[] = {
        {"24 bits per pixel", [](EngraveImage& i) { i.info.bitsPerPixel = 24; }},
        {"no image bytes", [](EngraveImage& i) { i.info.imageBytes = 0; }},
        {"null pixels", [](EngraveImage& i) { i.pixels = nullptr; }},
        {"zero width", [](EngraveImage& i) { i.width = 0.0; }},
        {"negative height", [](EngraveImage& i) { i.height = -2.0; }},
        {"rows too short", [](EngraveImage& i) { i.info.widthPx = 40; }},
        {"more rows than bytes", [](EngraveImage& i) { i.info.heightPx = 7; }},
        {"row bytes overflowing", [](EngraveImage& i) { i.info.rowBytes = 1 << 30; i.info.heightPx = 64; }},
        {"null palette", [](EngraveImage& i) { i.info.palette = nullptr; }},
        {"no pixel per metre", [](EngraveImage& i) { i.width = 1e5; }},
    };
    for (const Case& c : cases) {
        // A fresh image for each case keeps one change from hiding the next.
        auto image = MakeOneBit(Checker(12, 6), 12.0, 6.0);
        c.change(image->record);
        EXPECT_EQ(ImageObjectEngrave(image->record, 0, 0, 0.1, 0.0, 0.0), nullptr) << c.what;
        ObjectReleaseData();
    }
    // This record is well formed; null comes from having no set pixel.
    auto blank = MakeOneBit(BitImage(4, std::vector<bool>(4, false)), 4.0, 4.0);
    EXPECT_EQ(ImageObjectEngrave(blank->record, 0, 0, 0.1, 0.0, 0.0), nullptr) << "nothing to burn";
}

TEST(EngraveExports, EightBitAndTwinThroughTheExport) {
    std::vector<std::uint8_t> palette(256 * 4, 0);
    // Entry i is the grey (i, i, i), so a pixel's value is also its brightness; the fourth byte
    // stays 0.
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) palette[static_cast<std::size_t>(i * 4 + k)] = static_cast<std::uint8_t>(i);
    std::vector<std::vector<std::uint8_t>> grey(5, std::vector<std::uint8_t>(9));
    BitImage twin(5, std::vector<bool>(9));
    for (std::size_t r = 0; r < 5; ++r)
        for (std::size_t c = 0; c < 9; ++c) {
            grey[r][c] = static_cast<std::uint8_t>((r * 37 + c * 71) % 256);
            // The weights add up to 1, so the twin is set where the grey is below 128: row 1,
            // column 1 holds 108 and is set, while row 0, column 2 holds 142 and is not.
            twin[r][c] = static_cast<int>(0.59 * grey[r][c] + 0.30 * grey[r][c] + 0.11 * grey[r][c]) < 128;
        }
    auto eight = MakeEightBit(grey, palette, 9.0, 5.0);
    auto one = MakeOneBit(twin, 9.0, 5.0);
    const std::vector<Seg> a = SegmentsOf(ImageObjectEngrave(eight->record, 1, 0, 0.5, 0.0, 0.2));
    ObjectReleaseData();
    const std::vector<Seg> b = SegmentsOf(ImageObjectEngrave(one->record, 1, 0, 0.5, 0.0, 0.2));
    ObjectReleaseData();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(EngraveExports, VectorFillLeavesTheRingAndKeepsOnlyTheLastResult) {
    Ring ring({MakeRect(0, 0, 10, 10), MakePolyline({{20, 0}, {30, 5}})});
    const Ring before = ring.Copy();
    PathObject* first = VectorObjectEngrave(ring.head, 0, 1, 0.5, 0.0, 0.0);
    ASSERT_NE(first, nullptr);
    PathObject* second = VectorObjectEngrave(ring.head, 0, 1, 1.0, 0.0, 0.0);
    ASSERT_NE(second, nullptr);
    // Lines y 0..10 are eleven, but the top one at y = 10 yields no segment, so ten remain. The
    // open polyline adds none.
    EXPECT_EQ(SegmentsOf(second).size(), 10u);
    // The second call let go of the first result without freeing it, so the test has to free it
    // itself.
    FreePathObjects(first); // no longer reachable through the slots
    ObjectReleaseData();
    // A second release in a row finds nothing left and must do no harm.
    ObjectReleaseData();
    EXPECT_EQ(ShapeOf(ring.head).coords, ShapeOf(before.head).coords);
    EXPECT_EQ(ShapeOf(ring.head->next).coords, ShapeOf(before.head->next).coords);
    EXPECT_EQ(VectorObjectEngrave(nullptr, 0, 0, 0.1, 0.0, 0.0), nullptr);
    // With no closed object there is nothing to fill, and the result is null, not an empty object.
    Ring open({MakePolyline({{0, 0}, {5, 5}})});
    EXPECT_EQ(VectorObjectEngrave(open.head, 0, 0, 0.1, 0.0, 0.0), nullptr);
}

TEST(EngraveExports, GradeFillAcrossZeroAndBadSteps) {
    // At 40 pixels per mm, y runs from -0.8 to 2.4. The raster gets 3 rows, but the span of 3.2
    // asks for sample rows 0..3, so the fill must stop before the fourth.
    Ring ring({MakeRect(-0.3, -0.02, 0.4, 0.06)});
    PathObject* r = VectorObjectEngrave(ring.head, 1, 1, 0.01, 0.05, 0.0);
    ASSERT_NE(r, nullptr);
    ObjectReleaseData();
    // NaN is not caught by the lower limit on the step, only by the finite check after it.
    EXPECT_EQ(VectorObjectEngrave(ring.head, 1, 1, std::nan(""), 0.0, 0.0), nullptr);
    EXPECT_EQ(VectorObjectEngrave(ring.head, 1, 1, INFINITY, 0.0, 0.0), nullptr);
    Ring wild({MakePolyline({{0, 0}, {NAN, 5}, {5, INFINITY}, {0, 0}})});
    // Nothing is expected of the result; the point is that the call returns.
    VectorObjectEngrave(wild.head, 1, 1, 0.1, 0.0, 0.0);
    ObjectReleaseData();
}

TEST(EngraveExports, HolePoints) {
    Ring line({MakePolyline({{0, 0}, {10, 0}})});
    const Ring before = line.Copy();
    PathObject* points = VectorObjectHiPoint(line.head, 3.0);
    ASSERT_NE(points, nullptr);
    int count = 0;
    // The result is a closed ring with one object per point, hence the do loop back to the first.
    const PathObject* o = points;
    do {
        EXPECT_EQ(o->segments->startX, 3.0 * count);
        ++count;
        o = o->next;
    } while (o != points);
    // Spacing 3 on a 10 mm line gives points at 0, 3, 6 and 9; the next, at 12, would be past the
    // end.
    EXPECT_EQ(count, 4);
    ObjectReleaseData();
    EXPECT_EQ(VectorObjectHiPoint(line.head, 0.0), nullptr);
    EXPECT_EQ(VectorObjectHiPoint(line.head, -1.0), nullptr);
    EXPECT_EQ(VectorObjectHiPoint(nullptr, 1.0), nullptr);
    EXPECT_EQ(ShapeOf(line.head).coords, ShapeOf(before.head).coords);
    ObjectReleaseData();
}

} // namespace
} // namespace tressle::test
