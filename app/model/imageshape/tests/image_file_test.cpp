// Image files into image shapes: depths, palettes, resolutions, refusals.
#include "image_fixture.h"

#include "fixture_writers.h"
#include "imageshape/image_file.h"

#include <cstdlib>

namespace {

namespace fx = qm::image::test;

class ImageFileTest : public ImageShapeTest {
protected:
    SharedImage Load(const std::string& name, const fx::Bytes& bytes)
    {
        SharedImage image;
        std::string message;
        // A non-fatal check, because ASSERT_EQ cannot be used in a function that returns a value.
        // After a failed load the test goes on with whatever image is left.
        EXPECT_EQ(LoadImageFile(dir.write(name, bytes), &image, &message), 1) << name << ": " << message;
        return image;
    }
    fx::ScratchDir dir;
};

fx::Bytes OneBitBmp(std::vector<fx::Rgb> palette)
{
    fx::BmpSpec spec;
    spec.width = 10;
    spec.height = 1;
    spec.bits = 1;
    spec.palette = std::move(palette);
    // Ten pixels, 1010 0101 01, then six fill bits. The padding to four bytes is seen in the
    // loaded row.
    spec.rows = {{0xA5, 0x40}};
    return fx::bmp_bytes(spec);
}

TEST_F(ImageFileTest, OneBitImagesEndWithZeroBitsBlack)
{
    const fx::Rgb black{0, 0, 0}, white{255, 255, 255};
    const SharedImage kept = Load("black.bmp", OneBitBmp({black, white}));
    const SharedImage inverted = Load("white.bmp", OneBitBmp({white, black}));
    EXPECT_EQ(RowBytesOf(kept, 0, 4), (Bytes{0xA5, 0x40, 0, 0}));
    // 0xA5 becomes 0x5A. In 0x40 just the top two bits are pixels, so 01 turns into 10 and gives
    // 0x80, with the six fill bits still 0.
    EXPECT_EQ(RowBytesOf(inverted, 0, 4), (Bytes{0x5A, 0x80, 0, 0})) << "ten bits toggled, fill untouched";
    for (const SharedImage* image : {&kept, &inverted}) {
        EXPECT_EQ(image->info.bitsPerPixel, 1);
        EXPECT_EQ(image->info.paletteEntries, 2);
        // Whichever order the file used, the loaded palette has black first; the white-first file
        // had its bits toggled to match.
        EXPECT_EQ(*image->palette, (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
        EXPECT_EQ(image->info.fileSize, 4 + 62);
    }
}

TEST_F(ImageFileTest, OtherDepthsBecomeGreyByWeight)
{
    fx::BmpSpec bmp;
    bmp.width = 3;
    bmp.height = 1;
    bmp.bits = 8;
    bmp.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    bmp.rows = {{0, 1, 2}};
    const SharedImage palette = Load("palette.bmp", fx::bmp_bytes(bmp));
    // The weights are 30, 59 and 11 parts of 100, cut to whole numbers: 255 * 30 / 100 = 76, 255 *
    // 59 / 100 = 150 and 255 * 11 / 100 = 28.
    EXPECT_EQ(RowBytesOf(palette, 0, 3), (Bytes{76, 150, 28}));
    // Compares pointers, so the image must use the one shared ramp and not a palette with equal
    // bytes.
    EXPECT_EQ(palette.palette, GreyPalette());
    EXPECT_EQ(palette.info.fileSize, 4 + 1078);

    fx::PngSpec png;
    png.width = 2;
    png.height = 1;
    png.colour_type = 2;
    png.rows = {{10, 200, 30, 255, 255, 255}};
    // (30 * 10 + 59 * 200 + 11 * 30) / 100 = 124. White stays 255 because the weights add up to
    // 100.
    EXPECT_EQ(RowBytesOf(Load("colour.png", fx::png_bytes(png)), 0, 2), (Bytes{124, 255}));

    fx::JpegSpec jpeg;
    jpeg.width = 8;
    jpeg.height = 8;
    jpeg.rows = fx::Rows(8, [] {
        fx::Bytes row;
        for (int i = 0; i < 8; ++i)
            row.insert(row.end(), {200, 100, 50});
        return row;
    }());
    const SharedImage fromJpeg = Load("colour.jpg", fx::jpeg_bytes(jpeg));
    // JPEG is lossy, so a tolerance of 3 is allowed around the exact 124. The picture is one flat
    // colour, so the pixel chosen does not matter.
    EXPECT_NEAR(fromJpeg.Row(3)[3], (30 * 200 + 59 * 100 + 11 * 50) / 100, 3);
}

TEST_F(ImageFileTest, GreyPngKeepsEveryLevel)
{
    fx::PngSpec png;
    png.width = 256;
    png.height = 1;
    png.colour_type = 0;
    fx::Bytes row(256);
    for (int v = 0; v < 256; ++v)
        row[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    png.rows = {row};
    const SharedImage grey = Load("grey.png", fx::png_bytes(png));
    // A grey source must pass through unchanged; a rounding loss at a single level would show
    // here.
    EXPECT_EQ(RowBytesOf(grey, 0, 256), Bytes(row.begin(), row.end()));
}

TEST_F(ImageFileTest, ResolutionComesFromTheFileOrDefaults)
{
    fx::BmpSpec bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.bits = 24;
    bmp.rows = fx::Rows(2, fx::Bytes(12, 0));
    const SharedImage none = Load("none.bmp", fx::bmp_bytes(bmp));
    // The loader leaves a missing resolution at 0; the default comes in when the shape is built,
    // as the width of 4 * 0.25 = 1 mm shows.
    EXPECT_EQ(none.info.xPelsPerMeter, 0);
    const CImageShape plain(none, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(plain.GetBoundsF().width, 1.0f) << "0.25 mm a pixel";

    bmp.x_ppm = bmp.y_ppm = 11811; // 300 dpi
    const CImageShape fine(Load("dpi.bmp", fx::bmp_bytes(bmp)), 0.0f, 0.0f);
    EXPECT_NEAR(fine.GetBoundsF().width, 4 * 1000.0 / 11811, 1e-5);
}

TEST_F(ImageFileTest, UnreadableFilesAreRefusedWithAReason)
{
    fx::BmpSpec four;
    four.width = 2;
    four.height = 1;
    four.bits = 4;
    four.palette = std::vector<fx::Rgb>(16);
    four.rows = {{0x12}};
    // The first three hold the same meaningless bytes under different names. The last is a bitmap
    // with a depth of 4 bits, which is refused.
    const std::pair<std::string, fx::Bytes> cases[] = {
        {"picture.xyz", fx::Bytes(64, 1)},
        {"noextension", fx::Bytes(64, 1)},
        {"corrupt.png", fx::Bytes(64, 1)},
        {"four.bmp", fx::bmp_bytes(four)},
    };
    for (const auto& [name, bytes] : cases) {
        // Starts with a loaded image, so that a refused load which touched the caller's pixels
        // would be noticed by the buffer comparison below.
        SharedImage image = Ramp8(2, 2);
        const auto before = image.pixels;
        std::string message;
        EXPECT_EQ(LoadImageFile(dir.write(name, bytes), &image, &message), 0) << name;
        EXPECT_FALSE(message.empty()) << name;
        EXPECT_EQ(image.pixels, before) << name;
    }
}

} // namespace
