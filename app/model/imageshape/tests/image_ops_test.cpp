// Pixel operations: grey conversion, halftone, flipping, enlarging.
#include "imageshape/image_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bare header for the functions that take header and pixels apart. Palette and file size stay
// zero unless a test sets them.
EngraveImageInfo InfoOf(std::int32_t width, std::int32_t height, int bits)
{
    EngraveImageInfo info{};
    info.widthPx = width;
    info.heightPx = height;
    info.bitsPerPixel = bits;
    info.rowBytes = static_cast<std::int32_t>(ImageRowBytes(width, bits));
    info.imageBytes = info.rowBytes * height;
    return info;
}

// A uniform 8-bit grey image of the given size.
SharedImage Uniform(std::int32_t width, std::int32_t height, std::uint8_t v)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(width, 8));
    Bytes pixels(rowBytes * static_cast<std::size_t>(height), 0);
    // Writes the pixels of each row and leaves the fill bytes 0.
    for (std::int32_t r = 0; r < height; ++r)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(r * rowBytes), width, v);
    return MakeSharedImage(width, height, 8, std::move(pixels), 4000, 4000);
}

// The returned source holds a reference, so the image must outlive it. It copies the width in
// pixels, not the padded row, so the receiver needs room for just widthPx bytes.
GreyRowSource RowsOf(const SharedImage& image)
{
    return [&image](std::int32_t row, std::uint8_t* out) {
        std::copy_n(image.Row(row), image.info.widthPx, out);
    };
}

// The leftmost pixel is the highest bit: x = 9 is byte 1 with mask 0x40.
bool Bit(const Bytes& bits, std::size_t rowBytes, std::int32_t row, std::int32_t x)
{
    return (bits[static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x / 8)] & (0x80u >> (x % 8))) != 0;
}

// Looks at the pixels within the width and skips the fill bits, which would otherwise distort the
// count for widths that are not a multiple of 32.
int WhiteCount(const Bytes& bits, std::int32_t width, std::int32_t height)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(width, 1));
    int white = 0;
    for (std::int32_t r = 0; r < height; ++r)
        for (std::int32_t x = 0; x < width; ++x)
            white += Bit(bits, rowBytes, r, x) ? 1 : 0;
    return white;
}

// Sends all 256 greys through both the direct colour path and the palette path. Equal red, green
// and blue must come out unchanged.
TEST(GreyConversion, KeepsEveryGreyLevel)
{
    Bytes rgb, palette;
    for (int v = 0; v < 256; ++v) {
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)});
        palette.insert(palette.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                       static_cast<std::uint8_t>(v), 0});
    }
    Bytes indices(256);
    for (int v = 0; v < 256; ++v)
        indices[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    Bytes fromRgb(256), fromPalette(256);
    ASSERT_TRUE(ConvertRowTo8Bit(24, {}, rgb, 256, fromRgb.data()));
    ASSERT_TRUE(ConvertRowTo8Bit(8, palette, indices, 256, fromPalette.data()));
    EXPECT_EQ(fromRgb, indices);
    EXPECT_EQ(fromPalette, indices);
}

TEST(GreyConversion, WeighsColoursAndRefusesOtherDepths)
{
    // blue, green, red, alpha
    const Bytes bgra = {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9};
    Bytes out(3);
    ASSERT_TRUE(ConvertRowTo8Bit(32, {}, bgra, 3, out.data()));
    // The first pixel is pure red, since bytes run blue first: 255 * 30 / 100 = 76. The alpha byte
    // of 9 has no influence.
    EXPECT_EQ(out, (Bytes{76, 150, 28}));
    EXPECT_FALSE(ConvertRowTo8Bit(4, {}, bgra, 3, out.data()));
    // Five pixels of three bytes need 15 bytes and the row has 12, so it is refused before reading
    // past the end.
    EXPECT_FALSE(ConvertRowTo8Bit(24, {}, bgra, 5, out.data())) << "row shorter than the width";
}

TEST(GreyConversion, OneBitFollowsTheFirstPaletteEntry)
{
    const Bytes row = {0xA0}; // 1 0 1
    const Bytes blackFirst = {0, 0, 0, 0, 255, 255, 255, 0};
    const Bytes whiteFirst = {255, 255, 255, 0, 0, 0, 0, 0};
    Bytes out(3);
    ConvertRowTo8Bit(1, blackFirst, row, 3, out.data());
    // A set bit picks entry 1, which is white here. With the palette swapped below, the same bits
    // give the opposite greys.
    EXPECT_EQ(out, (Bytes{255, 0, 255}));
    ConvertRowTo8Bit(1, whiteFirst, row, 3, out.data());
    EXPECT_EQ(out, (Bytes{0, 255, 0}));

    EngraveImageInfo info = InfoOf(3, 1, 1);
    info.palette = blackFirst.data();
    info.paletteEntries = 2;
    // The whole-image call steps by the row bytes of the header, so the single data byte is padded
    // to 4.
    const Bytes pixels = {0xA0, 0, 0, 0};
    SharedImage grey;
    ASSERT_EQ(ConvertImageTo8Bit(info, pixels.data(), &grey), 1);
    EXPECT_EQ(grey.info.bitsPerPixel, 8);
    EXPECT_EQ(grey.info.paletteEntries, 256);
    // The output has a full 256-entry palette: 54 + 1024 = 1078 bytes besides the pixels.
    EXPECT_EQ(grey.info.fileSize, grey.info.imageBytes + 1078);
    EXPECT_EQ(Bytes(grey.Pixels(), grey.Pixels() + 3), (Bytes{255, 0, 255}));
}

TEST(Halftone, MatrixOfThreeIsTheRankedThresholds)
{
    // Cells ranked by distance from the centre, ties latest first:
    // (1,1) (2,1) (1,2) (1,0) (0,1) (2,2) (2,0) (0,2) (0,0).
    const unsigned expected[3][6] = {
        {64, 36, 57, 71, 100, 78},
        {28, 7, 21, 107, 128, 114},
        {50, 14, 43, 85, 121, 92},
    };
    // The figures are rank * 64 / 9, rounded. The left cell takes ranks 1 to 9 from its centre
    // outwards: 7, 14, 21 up to 64. The right cell goes on with ranks 10 to 18 in the reverse
    // order, from 71 in its corner to 128 in its centre. White thus grows as a dot in one cell
    // while black shrinks to a dot in the other.
    const HalftoneMatrix m = BuildHalftoneMatrix(3);
    ASSERT_EQ(m.n, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(m.At(r, c), expected[r][c]) << "row " << r << " column " << c;
    // A cell size outside the accepted range is reported by n = 0.
    EXPECT_EQ(BuildHalftoneMatrix(0).n, 0);
    EXPECT_EQ(BuildHalftoneMatrix(kMaxHalftoneCell + 1).n, 0);
}

TEST(Halftone, UniformGreysGiveTheirWhiteCountPerTile)
{
    const HalftoneMatrix m = BuildHalftoneMatrix(3);
    // One tile is the 3 x 6 matrix; 255 is all white and 0 all black.
    const std::pair<std::uint8_t, int> cases[] = {{0, 0}, {64, 4}, {127, 8}, {128, 9}, {200, 14}, {255, 18}};
    for (const auto& [v, white] : cases) {
        const SharedImage one = Uniform(6, 3, v);
        EXPECT_EQ(WhiteCount(ConvertImageTo1Bit(RowsOf(one), 6, 3, m), 6, 3), white) << "grey " << int(v);
        // Twice the size each way covers four tiles. The lower and upper cell rows are shifted
        // against each other, but the count per tile stays the same.
        const SharedImage four = Uniform(12, 6, v);
        EXPECT_EQ(WhiteCount(ConvertImageTo1Bit(RowsOf(four), 12, 6, m), 12, 6), 4 * white) << "grey " << int(v);
    }
}

TEST(Halftone, OddCellRowsAreShiftedByTheCellSize)
{
    const HalftoneMatrix m = BuildHalftoneMatrix(3);
    const SharedImage grey = Uniform(6, 6, 128); // white where the threshold is at most 64
    const Bytes bits = ConvertImageTo1Bit(RowsOf(grey), 6, 6, m);
    for (std::int32_t r = 0; r < 6; ++r)
        for (std::int32_t x = 0; x < 6; ++x) {
            // Rows 3 to 5 start three columns further on, so x = 0 reads column 3 and is black
            // where row 0 is white. This gives a checkerboard of cells instead of stripes.
            const int column = ((r / 3) % 2 != 0 ? x + 3 : x) % 6;
            EXPECT_EQ(Bit(bits, 4, r, x), column < 3) << "row " << r << " column " << x;
        }
}

TEST(Halftone, LargeCellsKeepBlackBlack)
{
    // From n = 12 on the centre threshold of the left cells is 0.
    const HalftoneMatrix m = BuildHalftoneMatrix(12);
    // The lowest rank gives 64 / 144 = 0.44, which rounds to 0.
    EXPECT_EQ(m.At(6, 6), 0u);
    const SharedImage black = Uniform(24, 12, 0);
    // A grey of 0 meets a threshold of 0, so comparing with "at most" alone would leave white
    // specks in black areas. The count of 0 rules that out.
    EXPECT_EQ(WhiteCount(ConvertImageTo1Bit(RowsOf(black), 24, 12, m), 24, 12), 0);
}

TEST(Flip, OneBitModesMoveBitsAndKeepFill)
{
    // 10 x 3: rows (bottom first) each a single set pixel at x = row; fill
    // bits of every row set to tell them apart.
    EngraveImageInfo info = InfoOf(10, 3, 1);
    Bytes pixels(12, 0);
    for (int r = 0; r < 3; ++r) {
        pixels[static_cast<std::size_t>(4 * r)] = static_cast<std::uint8_t>(0x80u >> r);
        pixels[static_cast<std::size_t>(4 * r + 1)] = 0x3F; // pixels 8, 9 clear, fill bits set
        // The last byte numbers the row, to reveal whether fill travels with the pixels.
        pixels[static_cast<std::size_t>(4 * r + 3)] = static_cast<std::uint8_t>(r + 1);
    }
    for (int mode = 1; mode <= 3; ++mode) {
        const Bytes out = FlipImageBits(info, pixels.data(), mode);
        ASSERT_EQ(out.size(), pixels.size());
        for (int r = 0; r < 3; ++r) {
            // Mode 1 mirrors left to right, mode 2 swaps top and bottom, and mode 3 does both. In
            // mode 3, output row 0 comes from row 2, whose pixel at x = 2 lands at 9 - 2 = 7.
            const int sourceRow = mode == 1 ? r : 2 - r;
            const int x = mode == 2 ? sourceRow : 9 - sourceRow;
            for (int px = 0; px < 10; ++px)
                EXPECT_EQ(Bit(out, 4, r, px), px == x) << "mode " << mode << " row " << r << " x " << px;
            EXPECT_EQ(out[static_cast<std::size_t>(4 * r + 1)] & 0x3F, 0x3F) << "fill bits";
            // Fill belongs to its place in the output: row 0 keeps tag 1 even when its pixels came
            // from row 2.
            EXPECT_EQ(out[static_cast<std::size_t>(4 * r + 3)], r + 1) << "fill byte";
        }
    }
    // A mode outside 1 to 3 returns an empty vector, not a copy.
    EXPECT_TRUE(FlipImageBits(info, pixels.data(), 0).empty());
    EXPECT_TRUE(FlipImageBits(info, pixels.data(), 4).empty());
}

TEST(Flip, EightBitModes)
{
    const EngraveImageInfo info = InfoOf(3, 2, 8);
    const Bytes pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    // The fourth byte of each row is fill and stays at the end. Reversing whole rows of bytes
    // would move it to the front.
    EXPECT_EQ(FlipImageBits(info, pixels.data(), 1), (Bytes{3, 2, 1, 0, 6, 5, 4, 0}));
    EXPECT_EQ(FlipImageBits(info, pixels.data(), 2), (Bytes{4, 5, 6, 0, 1, 2, 3, 0}));
    EXPECT_EQ(FlipImageBits(info, pixels.data(), 3), (Bytes{6, 5, 4, 0, 3, 2, 1, 0}));
}

TEST(Resample, BlendsNeighboursAndClampsAtTheEdges)
{
    SharedImage two = MakeSharedImage(2, 1, 8, {0, 255, 0, 0}, 4000, 4000);
    // Output centres map to (i + 0.5) / 2 - 0.5, which is -0.25, 0.25, 0.75 and 1.25. The outer
    // two are clamped to the edge pixels, and the inner two blend to 63.75 and 191.25, cut to 63
    // and 191. With one source row, the rows come out alike.
    const SharedImage wide = ResampleBilinear(two, 2.0, 3.0);
    ASSERT_EQ(wide.info.widthPx, 4);
    ASSERT_EQ(wide.info.heightPx, 3);
    for (std::int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(Bytes(wide.Row(r), wide.Row(r) + 4), (Bytes{0, 63, 191, 255})) << "row " << r;

    // The value is the palette entry's red component.
    SetSharedPalette(two, std::make_shared<const Bytes>(Bytes(1024, 0)));
    // Pixel bytes 0 and 255 are unchanged, yet both turn black because values are looked up in the
    // palette before blending.
    const SharedImage dark = ResampleBilinear(two, 1.0, 1.0);
    EXPECT_EQ(Bytes(dark.Row(0), dark.Row(0) + 2), (Bytes{0, 0}));
    // A 1-bit source is refused with an image that has no pixels.
    EXPECT_FALSE(ResampleBilinear(MakeSharedImage(8, 1, 1, {0, 0, 0, 0}, 1, 1), 2.0, 2.0).HasPixels());
}

} // namespace
