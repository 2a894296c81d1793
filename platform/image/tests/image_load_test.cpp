// The fixture table: one tiny file a format or case, written into a scratch
// directory and loaded by its name, as the image shape will load it.
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qm::image::test {
namespace {

// Exercises the image loader with small generated files and compares the decoded pixels with known
// values. Each table entry pairs a function that builds file bytes with the expected depth, size
// and resolution and a callback for pixel checks. The parameterised test writes the bytes to a
// scratch directory, loads them by path, makes the checks common to all formats, runs the
// callback, then decodes the same bytes from memory and compares. Separate tests cover the mapping
// from extension to format, refused names and the state of an image after a failed load.
struct LoadCase {
    std::string file;
    std::function<Bytes(const ScratchDir&)> make;
    int bits;
    std::int32_t width, height;
    std::int32_t ppm; // both axes
    std::function<void(const Image&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for the parameter
// instead of a raw byte dump.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.file;
}

Bytes one_bit_bmp(bool white_first)
{
    // The height stays at 0 here because the writer takes it from the number of rows.
    BmpSpec s;
    s.width = 10;
    s.bits = 1;
    // Only the palette order differs between the two variants; the pixel bits are the same, so a
    // loader that normalised polarity would fail one of them.
    s.palette = white_first ? std::vector<Rgb>{{255, 255, 255}, {0, 0, 0}} : std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}};
    // Ten pixels take two bytes, leftmost pixel in the high bit: 0xF0 0x40 sets pixels 0 to 3 and
    // 9, and 0x0F 0x80 sets pixels 4 to 8.
    s.rows = {{0xF0, 0x40}, {0x0F, 0x80}};
    return bmp_bytes(s);
}

// Only builds the table. The fixture writers sit inside lambdas, so they run in the test body,
// where a scratch directory exists.
std::vector<LoadCase> load_cases()
{
    return {
        {"white_first.bmp", [](const ScratchDir&) { return one_bit_bmp(true); }, 1, 10, 2, 0,
         [](const Image& im) {
             // The layer reports what the file holds; the image shape inverts it.
             EXPECT_EQ(im.palette()[0], kWhite);
             EXPECT_EQ(im.palette()[1], kBlack);
             // Rows are padded to a multiple of four bytes, so two bytes of pixels are followed by
             // two zero bytes.
             EXPECT_EQ(top_row(im, 0, 4), (Bytes{0xF0, 0x40, 0, 0}));
             EXPECT_EQ(top_row(im, 1, 4), (Bytes{0x0F, 0x80, 0, 0}));
         }},
        {"black_first.bmp", [](const ScratchDir&) { return one_bit_bmp(false); }, 1, 10, 2, 0,
         [](const Image& im) {
             EXPECT_EQ(im.palette()[0], kBlack);
             EXPECT_EQ(im.palette()[1], kWhite);
             EXPECT_EQ(top_row(im, 0, 2), (Bytes{0xF0, 0x40}));
         }},
        {"palette.bmp",
         [](const ScratchDir&) {
             BmpSpec s;
             s.width = 3;
             s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
             s.rows = {{0, 1, 2}, {2, 2, 0}};
             return bmp_bytes(s);
         },
         8, 3, 2, 0,
         [](const Image& im) {
             // An assertion that stops the test, since the lines below index the palette directly.
             ASSERT_EQ(im.palette().size(), 256u);
             EXPECT_EQ(im.palette()[0], entry(255, 0, 0));
             EXPECT_EQ(im.palette()[2], entry(0, 0, 255));
             EXPECT_EQ(im.palette()[3], kBlack); // entries the file lacks
             EXPECT_EQ(top_row(im, 0, 4), (Bytes{0, 1, 2, 0}));
             EXPECT_EQ(top_row(im, 1, 3), (Bytes{2, 2, 0}));
         }},
        {"colour.png",
         [](const ScratchDir&) {
             PngSpec s;
             s.width = 2;
             s.height = 2;
             // PNG samples go in as red, green, blue; the loaded rows hold blue, green, red, so
             // the first pixel 255, 0, 0 is expected back as 0, 0, 255.
             s.rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
             return png_bytes(s);
         },
         24, 2, 2, 0,
         [](const Image& im) {
             EXPECT_TRUE(im.palette().empty());
             // Two pixels of three bytes make 6, rounded up to 8.
             EXPECT_EQ(im.row_bytes(), 8);
             EXPECT_EQ(top_row(im, 0, 8), (Bytes{0, 0, 255, 0, 255, 0, 0, 0}));
             EXPECT_EQ(top_row(im, 1, 6), (Bytes{255, 0, 0, 255, 255, 255}));
         }},
        {"colour.jpg",
         [](const ScratchDir&) {
             // The density unit stays at 0, meaning none, so the 1 by 1 density must come out as 0
             // pixels per metre.
             JpegSpec s;
             s.width = 16;
             s.height = 8;
             s.rows = repeat_rows(16, 8, {200, 100, 50});
             return jpeg_bytes(s);
         },
         24, 16, 8, 0,
         [](const Image& im) {
             const Bytes p = top_row(im, 3, 3);
             // JPEG is lossy, so the samples get a tolerance of 4. Blue comes first, hence 50
             // before 100 and 200.
             EXPECT_NEAR(p[0], 50, 4);
             EXPECT_NEAR(p[1], 100, 4);
             EXPECT_NEAR(p[2], 200, 4);
         }},
        {"grey.png",
         [](const ScratchDir&) {
             PngSpec s;
             s.width = 4;
             s.height = 1;
             s.colour_type = PNG_COLOR_TYPE_GRAY;
             s.rows = {{0, 127, 128, 255}};
             return png_bytes(s);
         },
         8, 4, 1, 0,
         [](const Image& im) {
             ASSERT_EQ(im.palette().size(), 256u);
             // Grey files load as 8-bit indexed images whose palette is a grey ramp: index 128 is
             // grey 128, and the samples serve as indices unchanged.
             EXPECT_EQ(im.palette()[128], entry(128, 128, 128));
             EXPECT_EQ(top_row(im, 0, 4), (Bytes{0, 127, 128, 255}));
         }},
        {"grey.jpeg",
         [](const ScratchDir&) {
             JpegSpec s;
             s.width = 8;
             s.height = 8;
             s.components = 1;
             s.rows = repeat_rows(8, 8, {128});
             return jpeg_bytes(s);
         },
         8, 8, 8, 0, [](const Image& im) { EXPECT_NEAR(top_row(im, 4, 1)[0], 128, 1); }},
        {"colour.tif",
         [](const ScratchDir& dir) {
             TiffPage p;
             p.width = 3;
             p.height = 2;
             // The default resolution unit is the inch: 300 / 0.0254 = 11811.02, expected as 11811
             // pixels per metre.
             p.x_res = p.y_res = 300;
             p.rows = {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
             return tiff_bytes({p}, dir.path());
         },
         24, 3, 2, 11811,
         [](const Image& im) {
             // Nine bytes are the three pixels without the padding that fills the row to twelve.
             EXPECT_EQ(top_row(im, 0, 9), (Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0}));
             EXPECT_EQ(top_row(im, 1, 9), (Bytes{30, 20, 10, 60, 50, 40, 90, 80, 70}));
         }},
        {"bilevel.tiff",
         [](const ScratchDir& dir) {
             TiffPage p;
             p.width = 10;
             p.height = 2;
             p.samples = 1;
             p.bits = 1;
             // In this photometric a 0 bit is white. The loader is expected to express that
             // through palette entry 0 and to leave the bits as stored.
             p.photometric = PHOTOMETRIC_MINISWHITE;
             p.compression = COMPRESSION_CCITTFAX4;
             p.rows = {{0xF0, 0x40}, {0x0F, 0x80}};
             return tiff_bytes({p}, dir.path());
         },
         1, 10, 2, 0,
         [](const Image& im) {
             EXPECT_EQ(im.palette()[0], kWhite);
             EXPECT_EQ(top_row(im, 0, 2)[0], 0xF0);
             EXPECT_EQ(top_row(im, 1, 2)[0], 0x0F);
         }},
        {"indexed.gif",
         [](const ScratchDir&) {
             GifSpec s;
             s.screen_width = 3;
             s.screen_height = 2;
             s.colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
             // The fields are left, top, width, height, interlaced, transparent index and rows; -1
             // means no transparent index.
             s.frames = {{0, 0, 3, 2, false, -1, {{1, 2, 3}, {3, 0, 1}}}};
             return gif_bytes(s);
         },
         8, 3, 2, 0,
         [](const Image& im) {
             EXPECT_EQ(im.palette()[1], entry(255, 0, 0));
             EXPECT_EQ(im.palette()[3], entry(0, 0, 255));
             EXPECT_EQ(top_row(im, 0, 4), (Bytes{1, 2, 3, 0}));
             EXPECT_EQ(top_row(im, 1, 3), (Bytes{3, 0, 1}));
         }},
        {"alpha.png",
         [](const ScratchDir&) {
             PngSpec s;
             s.width = 3;
             s.height = 1;
             s.colour_type = PNG_COLOR_TYPE_RGBA;
             // Three black pixels with alpha 0, 255 and 128. Blended over white they become 255, 0
             // and 255 - 128 = 127.
             s.rows = {{0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 128}};
             return png_bytes(s);
         },
         24, 3, 1, 0,
         [](const Image& im) {
             // Empty pixels are white, so nothing is engraved there.
             EXPECT_EQ(top_row(im, 0, 9), (Bytes{255, 255, 255, 0, 0, 0, 127, 127, 127}));
         }},
        {"dpi300.png",
         [](const ScratchDir&) {
             PngSpec s;
             s.width = 1;
             s.height = 1;
             // PNG stores pixels per metre directly, so this value must come back without
             // conversion.
             s.ppm = 11811;
             s.rows = {{1, 2, 3}};
             return png_bytes(s);
         },
         24, 1, 1, 11811, [](const Image&) {}},
        {"dpi300.jpg",
         [](const ScratchDir&) {
             JpegSpec s;
             s.width = 8;
             s.height = 8;
             s.density_unit = 1;
             s.x_density = s.y_density = 300;
             s.rows = repeat_rows(8, 8, {9, 9, 9});
             return jpeg_bytes(s);
         },
         24, 8, 8, 11811, [](const Image&) {}},
        {"dpi300.bmp",
         [](const ScratchDir&) {
             BmpSpec s;
             s.width = 1;
             s.bits = 24;
             s.x_ppm = s.y_ppm = 11811;
             // BMP already stores blue first, so these bytes are expected back in the same order,
             // plus one byte of padding.
             s.rows = {{1, 2, 3}};
             return bmp_bytes(s);
         },
         24, 1, 1, 11811, [](const Image& im) { EXPECT_EQ(top_row(im, 0, 4), (Bytes{1, 2, 3, 0})); }},
        {"cm.tif",
         [](const ScratchDir& dir) {
             TiffPage p;
             p.width = 1;
             p.height = 1;
             // 118.11 per centimetre times 100 is 11811 per metre, the same result as 300 per
             // inch.
             p.x_res = p.y_res = 118.11f;
             p.resolution_unit = RESUNIT_CENTIMETER;
             p.rows = {{1, 2, 3}};
             return tiff_bytes({p}, dir.path());
         },
         24, 1, 1, 11811, [](const Image&) {}},
        {"plain.mng",
         [](const ScratchDir&) {
             PngSpec s;
             s.width = 2;
             s.height = 1;
             s.rows = {{255, 0, 0, 0, 0, 255}};
             return mng_from_png(png_bytes(s));
         },
         24, 2, 1, 0, [](const Image& im) { EXPECT_EQ(top_row(im, 0, 6), (Bytes{0, 0, 255, 255, 0, 0})); }},
        {"plain.jng",
         [](const ScratchDir&) {
             JpegSpec s;
             s.width = 8;
             s.height = 8;
             s.rows = repeat_rows(8, 8, {200, 100, 50});
             return jng_from_jpeg(jpeg_bytes(s), 8, 8, false);
         },
         24, 8, 8, 0, [](const Image& im) { EXPECT_NEAR(top_row(im, 2, 3)[2], 200, 4); }},
        {"plain.j2k",
         [](const ScratchDir&) { return j2k_bytes(2, 2, 3, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 7, 8, 9}}); }, 24, 2,
         2, 0,
         [](const Image& im) {
             // The codestream is lossless, so exact values can be compared, unlike in the JPEG
             // cases.
             EXPECT_EQ(top_row(im, 0, 6), (Bytes{0, 0, 255, 0, 255, 0}));
             EXPECT_EQ(top_row(im, 1, 6), (Bytes{255, 0, 0, 9, 8, 7}));
         }},
    };
}

class LoadTable : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadTable, LoadsDepthSizeResolutionAndPixels)
{
    const LoadCase& c = GetParam();
    // Must outlive the load, because its destructor removes the directory with the file in it.
    ScratchDir dir;
    const auto bytes = c.make(dir);
    const auto path = dir.write(c.file, bytes);

    Image image;
    const LoadStatus status = read_image_file(path, image);
    // Nothing below makes sense without a decoded image, so a failure here ends the case and shows
    // the loader's message.
    ASSERT_TRUE(status.ok()) << status.message;
    ASSERT_TRUE(image.is_valid());
    EXPECT_EQ(image.bits_per_pixel(), c.bits);
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(static_cast<std::uint64_t>(image.row_bytes()), row_bytes_for(static_cast<std::uint32_t>(c.width), c.bits));
    // The buffer holds whole padded rows and nothing else: 2 by 2 pixels at 24 bits give 8 * 2 =
    // 16 bytes.
    EXPECT_EQ(image.bits().size(), static_cast<std::size_t>(image.row_bytes()) * static_cast<std::size_t>(c.height));
    // The palette size follows from the depth alone, 2, 256 or 0 entries, however few colours the
    // file defines.
    EXPECT_EQ(image.palette().size(), c.bits == 1 ? 2u : c.bits == 8 ? 256u : 0u);
    EXPECT_EQ(image.x_pels_per_meter(), c.ppm);
    EXPECT_EQ(image.y_pels_per_meter(), c.ppm);
    c.check(image);

    // The same bytes from memory give the same image.
    Image from_memory;
    // The lookup result is dereferenced directly, so file names in the table need an extension
    // that format_for_extension knows.
    ASSERT_TRUE(read_image(*format_for_extension(c.file.substr(c.file.rfind('.') + 1)), bytes, from_memory).ok());
    // The form with four iterators also compares the lengths, so a shorter buffer counts as a
    // difference.
    EXPECT_TRUE(std::equal(image.bits().begin(), image.bits().end(), from_memory.bits().begin(),
                           from_memory.bits().end()));

    image.release();
    EXPECT_FALSE(image.is_valid());
    EXPECT_TRUE(image.bits().empty());
}

// Test names may hold only letters, digits and underscores and must be unique, so dots are
// replaced (colour.tif becomes colour_tif) and file names in the table must stay distinct.
INSTANTIATE_TEST_SUITE_P(Fixtures, LoadTable, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<LoadCase>& param) {
                             std::string name = param.param.file;
                             for (char& ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return name;
                         });

TEST(ImageFile, ExtensionPicksTheFormatByItsFirstThreeLettersInLowerCase)
{
    // Cut to three letters in lower case, JPEG becomes jpe and jfif becomes jfi, so those short
    // forms have to be recognised as well as jpg.
    EXPECT_EQ(format_for_extension("JPEG"), ImageFormat::Jpeg);
    EXPECT_EQ(format_for_extension("jfif"), ImageFormat::Jpeg);
    EXPECT_EQ(format_for_extension("Tiff"), ImageFormat::Tiff);
    EXPECT_EQ(format_for_extension("bmp"), ImageFormat::Bmp);
    EXPECT_EQ(format_for_extension("j2c"), ImageFormat::Jpeg2000);
    EXPECT_EQ(format_for_extension("jng"), ImageFormat::Jng);
    EXPECT_EQ(format_for_extension("xyz"), std::nullopt);
    // Fewer than three letters is no match, even where they begin a known extension.
    EXPECT_EQ(format_for_extension("bm"), std::nullopt);
    EXPECT_EQ(format_for_extension(""), std::nullopt);
}

TEST(ImageFile, NoExtensionUnknownExtensionAndMissingFileAreRefused)
{
    ScratchDir dir;
    // A valid 1 by 1 RGB PNG, so a refusal of the files that exist can only come from their names,
    // not from their content.
    const auto png = png_bytes({1, 1, 2, 8, false, {}, {}, -1, 0, {{1, 2, 3}}});
    struct {
        std::string name;
        bool create;
        ImageError error;
    } cases[] = {
        {"picture", true, ImageError::NoExtension},
        {"picture.", true, ImageError::NoExtension},
        {"picture.xyz", true, ImageError::UnknownFormat},
        {"missing.png", false, ImageError::CannotOpen},
    };
    for (const auto& c : cases) {
        // When create is false the path is only composed, never written. Its extension is a known
        // one, so the load gets as far as opening the file.
        const auto path = c.create ? dir.write(c.name, png) : dir.path() / c.name;
        Image image;
        const LoadStatus status = read_image_file(path, image);
        EXPECT_EQ(status.error, c.error) << c.name;
        EXPECT_FALSE(status.message.empty()) << c.name;
        EXPECT_FALSE(image.is_valid()) << c.name;
    }
}

TEST(ImageFile, AFailedLoadLeavesTheImageEmpty)
{
    Image image;
    // Fills the image first; otherwise the checks at the end would pass even if a failed load left
    // old content in place.
    ASSERT_TRUE(read_image(ImageFormat::Png, png_bytes({1, 1, 2, 8, false, {}, {}, -1, 0, {{1, 2, 3}}}), image).ok());
    // Starts with the BMP signature but ends after five bytes, well short of the 14-byte file
    // header.
    const Bytes junk = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(read_image(ImageFormat::Bmp, junk, image).ok());
    EXPECT_FALSE(image.is_valid());
    EXPECT_TRUE(image.bits().empty());
}

} // namespace
} // namespace qm::image::test
