// The layer's decisions where the formats leave a choice: transparency over
// white, resolution only from real units, the first frame or page, EXIF and
// TIFF orientation not applied, and depths other than 1, 8, 24, 32 refused.
#include "test_support.h"

#include <gtest/gtest.h>

namespace qm::image::test {
namespace {

// A failed read is recorded but does not stop the test: the image is returned either way, so the
// checks that follow in the caller may fail as well.
Image load(ImageFormat format, const Bytes& bytes)
{
    Image image;
    const LoadStatus status = read_image(format, bytes, image);
    EXPECT_TRUE(status.ok()) << status.message;
    return image;
}

TEST(Transparency, IsCompositedOverWhiteInEveryFormatThatCarriesIt)
{
    ScratchDir dir;
    // PNG palette with tRNS: entry 0 clear, entry 1 half.
    PngSpec palette;
    palette.width = 2;
    palette.height = 1;
    palette.colour_type = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{0, 0, 0}, {0, 0, 0}};
    // Blended with white, black at alpha 0 becomes 255, and black at alpha 128 becomes 255 - 128 =
    // 127. The blending is done in the palette, so the image stays at 8 bits.
    palette.palette_alpha = {0, 128};
    palette.rows = {{0, 1}};
    Image p = load(ImageFormat::Png, png_bytes(palette));
    EXPECT_EQ(p.bits_per_pixel(), 8);
    EXPECT_EQ(p.palette()[0], kWhite);
    EXPECT_EQ(p.palette()[1], entry(127, 127, 127));

    // PNG grey with one transparent value: that palette entry is white.
    PngSpec grey;
    grey.width = 2;
    grey.height = 1;
    grey.colour_type = PNG_COLOR_TYPE_GRAY;
    // Zero is a real grey value here; png_bytes takes a negative number to mean that no value is
    // transparent.
    grey.transparent_grey = 0;
    grey.rows = {{0, 1}};
    Image g = load(ImageFormat::Png, png_bytes(grey));
    EXPECT_EQ(g.palette()[0], kWhite);
    EXPECT_EQ(g.palette()[1], entry(1, 1, 1));

    // PNG grey with alpha becomes plain 8-bit grey.
    PngSpec grey_alpha;
    grey_alpha.width = 2;
    grey_alpha.height = 1;
    grey_alpha.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Two pixels of grey and alpha, both black: the first is fully clear and turns white, the
    // second is opaque and stays black.
    grey_alpha.rows = {{0, 0, 0, 255}};
    Image ga = load(ImageFormat::Png, png_bytes(grey_alpha));
    EXPECT_EQ(ga.bits_per_pixel(), 8);
    EXPECT_EQ(top_row(ga, 0, 2), (Bytes{255, 0}));

    // GIF transparent index.
    GifSpec gif;
    gif.screen_width = 2;
    gif.screen_height = 1;
    gif.colours = {{0, 0, 0}, {10, 20, 30}};
    // The sixth field is the transparent index, 0. The palette entry is what turns white, while
    // entry 1 keeps its colour.
    gif.frames = {{0, 0, 2, 1, false, 0, {{0, 1}}}};
    Image gi = load(ImageFormat::Gif, gif_bytes(gif));
    EXPECT_EQ(gi.palette()[0], kWhite);
    EXPECT_EQ(gi.palette()[1], entry(10, 20, 30));

    // TIFF with unassociated alpha.
    TiffPage page;
    page.width = 2;
    page.height = 1;
    page.samples = 4;
    page.alpha = true;
    // Two black RGBA pixels with alpha 0 and 255. The alpha sample must be gone from the 24-bit
    // result, which leaves 6 bytes of pixels.
    page.rows = {{0, 0, 0, 0, 0, 0, 0, 255}};
    Image t = load(ImageFormat::Tiff, tiff_bytes({page}, dir.path()));
    EXPECT_EQ(top_row(t, 0, 6), (Bytes{255, 255, 255, 0, 0, 0}));

    // 32-bit BMP whose masks name an alpha channel.
    BmpSpec bmp;
    bmp.width = 2;
    bmp.bits = 32;
    bmp.header_size = 56;
    // Compression 3 says that the channel masks in the header describe the pixels, so they have to
    // be filled in below.
    bmp.compression = 3;
    bmp.rows = {{0, 0, 0, 0, 0, 0, 0, 255}};
    Bytes bytes = bmp_bytes(bmp);
    // bmp_bytes leaves everything after the first 40 header bytes zero. The four masks start at 14
    // + 40 = 54 in the order red, green, blue, alpha, and with these values the bytes of a pixel
    // are blue, green, red, alpha.
    qm::ByteWriter patch(bytes);
    patch.patch(54, 0x00FF0000, 4);
    patch.patch(58, 0x0000FF00, 4);
    patch.patch(62, 0x000000FF, 4);
    patch.patch(66, 0xFF000000, 4);
    Image b = load(ImageFormat::Bmp, bytes);
    EXPECT_EQ(top_row(b, 0, 6), (Bytes{255, 255, 255, 0, 0, 0}));
}

TEST(Resolution, ComesOnlyFromRealUnitsAndIsZeroOtherwise)
{
    ScratchDir dir;
    JpegSpec aspect; // JFIF unit 0 is an aspect ratio, not a resolution
    aspect.width = aspect.height = 8;
    aspect.density_unit = 0;
    aspect.x_density = aspect.y_density = 72;
    aspect.rows = repeat_rows(8, 8, {1, 1, 1});
    EXPECT_EQ(load(ImageFormat::Jpeg, jpeg_bytes(aspect)).x_pels_per_meter(), 0);

    JpegSpec per_cm = aspect;
    // Unit 2 is dots per centimetre, so the figures grow by 100: 40 becomes 4000 and 20 becomes
    // 2000 per metre. The two axes differ so that a swap would show.
    per_cm.density_unit = 2;
    per_cm.x_density = 40;
    per_cm.y_density = 20;
    Image cm = load(ImageFormat::Jpeg, jpeg_bytes(per_cm));
    EXPECT_EQ(cm.x_pels_per_meter(), 4000);
    EXPECT_EQ(cm.y_pels_per_meter(), 2000);

    TiffPage unitless;
    unitless.width = unitless.height = 1;
    // The file does state 300, but without a unit it says nothing about physical size, and the
    // result has to be zero.
    unitless.x_res = unitless.y_res = 300;
    unitless.resolution_unit = RESUNIT_NONE;
    unitless.rows = {{1, 2, 3}};
    EXPECT_EQ(load(ImageFormat::Tiff, tiff_bytes({unitless}, dir.path())).x_pels_per_meter(), 0);

    TiffPage fax = unitless; // non-square pixels keep both axes
    fax.resolution_unit = RESUNIT_INCH;
    // An inch is 0.0254 m: 204 / 0.0254 is 8031.5 less a little, and 98 / 0.0254 is 3858.3, giving
    // 8031 and 3858.
    fax.x_res = 204;
    fax.y_res = 98;
    Image f = load(ImageFormat::Tiff, tiff_bytes({fax}, dir.path()));
    EXPECT_EQ(f.x_pels_per_meter(), 8031);
    EXPECT_EQ(f.y_pels_per_meter(), 3858);

    BmpSpec negative;
    negative.width = 1;
    negative.bits = 24;
    // A negative resolution in the header counts as none rather than being passed on.
    negative.x_ppm = -5;
    negative.rows = {{1, 2, 3}};
    EXPECT_EQ(load(ImageFormat::Bmp, bmp_bytes(negative)).x_pels_per_meter(), 0);
}

TEST(MultiFrame, TheFirstFrameOrPageIsLoaded)
{
    ScratchDir dir;
    TiffPage first;
    first.width = 1;
    first.height = 1;
    first.rows = {{10, 20, 30}};
    TiffPage second = first;
    // The second page is wider, so the width alone tells which page was loaded. The first page's
    // pixel also shows the change from the file's red, green, blue to the image's blue, green,
    // red.
    second.width = 2;
    second.rows = {{1, 1, 1, 2, 2, 2}};
    Image t = load(ImageFormat::Tiff, tiff_bytes({first, second}, dir.path()));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(top_row(t, 0, 3), (Bytes{30, 20, 10}));

    GifSpec gif;
    gif.screen_width = 2;
    gif.screen_height = 2;
    gif.colours = {{0, 0, 0}, {255, 255, 255}};
    // The second frame is index 0 throughout; had it been drawn over the first, the ones in both
    // rows would be lost.
    gif.frames = {{0, 0, 2, 2, false, -1, {{1, 0}, {0, 1}}}, {0, 0, 2, 2, false, -1, {{0, 0}, {0, 0}}}};
    Image g = load(ImageFormat::Gif, gif_bytes(gif));
    EXPECT_EQ(top_row(g, 0, 2), (Bytes{1, 0}));
    EXPECT_EQ(top_row(g, 1, 2), (Bytes{0, 1}));
}

TEST(MultiFrame, AGifFrameIsPlacedOnItsScreenAndTheRestIsBackground)
{
    GifSpec gif;
    gif.screen_width = 3;
    gif.screen_height = 3;
    gif.colours = {{0, 0, 0}, {255, 255, 255}};
    // The frame covers columns 1 and 2 of rows 1 and 2 with index 0. The rest of the screen, row 0
    // and column 0, has to come out as index 1, the frame's transparent index.
    gif.frames = {{1, 1, 2, 2, false, 1, {{0, 0}, {0, 0}}}};
    Image g = load(ImageFormat::Gif, gif_bytes(gif));
    EXPECT_EQ(top_row(g, 0, 3), (Bytes{1, 1, 1}));
    EXPECT_EQ(top_row(g, 1, 3), (Bytes{1, 0, 0}));
    EXPECT_EQ(top_row(g, 2, 3), (Bytes{1, 0, 0}));
}

TEST(Orientation, ExifAndTiffOrientationAreNotApplied)
{
    JpegSpec jpeg;
    jpeg.width = 16;
    jpeg.height = 8;
    jpeg.exif_orientation = 6; // "rotate 90 degrees"
    // Left half black, right half white. The edge at column 8 falls on a JPEG block boundary,
    // which keeps the two halves from blurring into each other.
    Bytes left(8 * 3, 0);
    Bytes right(8 * 3, 255);
    Bytes row = left;
    row.insert(row.end(), right.begin(), right.end());
    jpeg.rows = Rows(8, row);
    Image j = load(ImageFormat::Jpeg, jpeg_bytes(jpeg));
    // A quarter turn would have made the image 8 x 16.
    EXPECT_EQ(j.width(), 16);
    EXPECT_EQ(j.height(), 8);
    EXPECT_LT(top_row(j, 0, 1)[0], 20);
    // JPEG is lossy, so the shades get a margin instead of an exact value. All rows are alike, so
    // it does not matter here which end row(0) counts from.
    EXPECT_GT(j.row(0)[15 * 3], 235);

    ScratchDir dir;
    TiffPage page;
    page.width = 2;
    page.height = 2;
    // This tag asks for a half turn, which would put the 4s first. The pixels have equal channels,
    // so the order of colours plays no part in the comparison.
    page.orientation = ORIENTATION_BOTRIGHT;
    page.rows = {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}};
    Image t = load(ImageFormat::Tiff, tiff_bytes({page}, dir.path()));
    EXPECT_EQ(top_row(t, 0, 6), (Bytes{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(top_row(t, 1, 6), (Bytes{3, 3, 3, 4, 4, 4}));
}

TEST(Depth, DepthsOtherThanOneEightAndTrueColourAreRefusedWithTheirDepth)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        ImageFormat format;
        Bytes bytes;
        const char* depth;
    };
    BmpSpec bmp4;
    bmp4.width = 2;
    bmp4.bits = 4;
    bmp4.palette = std::vector<Rgb>(16);
    // One byte holds both 4-bit pixels, 1 and 2.
    bmp4.rows = {{0x12}};
    BmpSpec bmp16;
    bmp16.width = 1;
    bmp16.bits = 16;
    bmp16.rows = {{0, 0}};
    PngSpec png4;
    png4.width = 2;
    png4.height = 1;
    png4.colour_type = PNG_COLOR_TYPE_PALETTE;
    png4.bit_depth = 4;
    png4.palette = std::vector<Rgb>(16);
    png4.rows = {{0x12}};
    PngSpec png2 = png4;
    png2.colour_type = PNG_COLOR_TYPE_GRAY;
    png2.bit_depth = 2;
    // The copy brings a palette along, and a grey PNG may not contain one.
    png2.palette.clear();
    TiffPage tiff4;
    tiff4.width = 2;
    tiff4.height = 1;
    tiff4.samples = 1;
    tiff4.bits = 4;
    tiff4.photometric = PHOTOMETRIC_MINISBLACK;
    tiff4.rows = {{0x12}};
    const Case cases[] = {
        {"4-bit BMP", ImageFormat::Bmp, bmp_bytes(bmp4), "4 bits"},
        {"16-bit BMP", ImageFormat::Bmp, bmp_bytes(bmp16), "16 bits"},
        {"4-bit palette PNG", ImageFormat::Png, png_bytes(png4), "4 bits"},
        {"2-bit grey PNG", ImageFormat::Png, png_bytes(png2), "2 bits"},
        {"4-bit grey TIFF", ImageFormat::Tiff, tiff_bytes({tiff4}, dir.path()), "4 bits"},
    };
    // The error must be the one for depth, not a general refusal, and the message must state the
    // depth that was found in the file.
    for (const Case& c : cases) {
        Image image;
        const LoadStatus status = read_image(c.format, c.bytes, image);
        EXPECT_EQ(status.error, ImageError::UnsupportedDepth) << c.name << ": " << status.message;
        EXPECT_NE(status.message.find(c.depth), std::string::npos) << status.message;
    }
}

TEST(Depth, SixteenBitSamplesAndCmykAreReducedToEightBitsPerChannel)
{
    PngSpec deep;
    deep.width = 1;
    deep.height = 1;
    deep.bit_depth = 16;
    // The samples are big-endian: 0x1234, 0x5678 and 0x9ABC. The upper byte of each survives, and
    // the order turns to blue, green, red, hence 9A 56 12.
    deep.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};
    Image d = load(ImageFormat::Png, png_bytes(deep));
    EXPECT_EQ(d.bits_per_pixel(), 24);
    EXPECT_EQ(top_row(d, 0, 3), (Bytes{0x9A, 0x56, 0x12}));

    JpegSpec cmyk;
    cmyk.width = cmyk.height = 8;
    cmyk.components = 4;
    // Stored inverted, as Adobe writers do: no cyan, full magenta and yellow, no black.
    cmyk.rows = repeat_rows(8, 8, {255, 0, 0, 255});
    Image c = load(ImageFormat::Jpeg, jpeg_bytes(cmyk));
    ASSERT_EQ(c.bits_per_pixel(), 24);
    // Full magenta and yellow make red, which is the third byte in this order. The margins allow
    // for JPEG loss.
    const Bytes p = top_row(c, 2, 3);
    EXPECT_LT(p[0], 10);
    EXPECT_LT(p[1], 10);
    EXPECT_GT(p[2], 245);
}

} // namespace
} // namespace qm::image::test
