// Damaged, cut and oversized files in every format: a clear refusal, never a
// crash, a hang or an allocation the size of a forged header.
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::image::test {
namespace {

struct Sample {
    const char* name;
    ImageFormat format;
    Bytes bytes;
};

Rows gradient(std::uint32_t width, std::uint32_t height, int channels)
{
    Rows rows(height, Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::size_t i = 0; i < rows[y].size(); ++i)
            rows[y][i] = static_cast<std::uint8_t>((i * 7 + y * 13) ^ (i * y));
    return rows;
}

std::vector<Sample> samples(const ScratchDir& dir)
{
    constexpr std::uint32_t w = 40;
    constexpr std::uint32_t h = 30;
    PngSpec png;
    png.width = w;
    png.height = h;
    png.rows = gradient(w, h, 3);
    PngSpec interlaced = png;
    interlaced.interlaced = true;
    JpegSpec jpeg;
    jpeg.width = w;
    jpeg.height = h;
    jpeg.rows = gradient(w, h, 3);
    JpegSpec progressive = jpeg;
    progressive.progressive = true;
    TiffPage tiff;
    tiff.width = w;
    tiff.height = h;
    tiff.compression = COMPRESSION_ADOBE_DEFLATE;
    tiff.rows = gradient(w, h, 3);
    GifSpec gif;
    gif.screen_width = w;
    gif.screen_height = h;
    gif.colours = std::vector<Rgb>(256);
    gif.frames = {{0, 0, static_cast<int>(w), static_cast<int>(h), true, -1, gradient(w, h, 1)}};
    BmpSpec bmp;
    bmp.width = w;
    bmp.bits = 24;
    bmp.rows = gradient(w, h, 3);
    return {
        {"bmp", ImageFormat::Bmp, bmp_bytes(bmp)},
        {"png", ImageFormat::Png, png_bytes(png)},
        {"interlaced png", ImageFormat::Png, png_bytes(interlaced)},
        {"jpeg", ImageFormat::Jpeg, jpeg_bytes(jpeg)},
        {"progressive jpeg", ImageFormat::Jpeg, jpeg_bytes(progressive)},
        {"tiff", ImageFormat::Tiff, tiff_bytes({tiff}, dir.path())},
        {"interlaced gif", ImageFormat::Gif, gif_bytes(gif)},
        {"mng", ImageFormat::Mng, mng_from_png(png_bytes(png))},
        {"jng", ImageFormat::Jng, jng_from_jpeg(jpeg_bytes(jpeg), w, h, false)},
        {"j2k", ImageFormat::Jpeg2000, j2k_bytes(w, h, 3, gradient(w, h, 3))},
    };
}

TEST(Damaged, EveryFormatDeliversEachRowOnceAndRespectsTheLimits)
{
    ScratchDir dir;
    for (const Sample& s : samples(dir)) {
        CountingSink sink;
        const LoadStatus status = decode_image(s.format, s.bytes, sink);
        ASSERT_TRUE(status.ok()) << s.name << ": " << status.message;
        EXPECT_TRUE(sink.each_row_once()) << s.name;

        ImageLimits small;
        small.max_side = 39;
        Image image;
        EXPECT_EQ(read_image(s.format, s.bytes, image, small).error, ImageError::TooLarge) << s.name;
        small.max_side = 100;
        small.max_pixels = 40 * 30 - 1;
        EXPECT_EQ(read_image(s.format, s.bytes, image, small).error, ImageError::TooLarge) << s.name;

        CountingSink declining;
        declining.decline_ = true;
        EXPECT_EQ(decode_image(s.format, s.bytes, declining).error, ImageError::Cancelled) << s.name;
    }
}

TEST(Damaged, ACutFileIsRefusedInEveryFormat)
{
    ScratchDir dir;
    for (const Sample& s : samples(dir)) {
        for (std::size_t keep : {std::size_t{0}, std::size_t{8}, s.bytes.size() / 4, s.bytes.size() / 2,
                                 s.bytes.size() * 9 / 10}) {
            const Bytes cut(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            Image image;
            const LoadStatus status = read_image(s.format, cut, image);
            EXPECT_TRUE(status.error == ImageError::Truncated || status.error == ImageError::Corrupt)
                << s.name << " cut to " << keep << ": " << status.message;
            EXPECT_FALSE(status.message.empty()) << s.name;
            EXPECT_FALSE(image.is_valid()) << s.name;
        }
    }
}

TEST(Damaged, GarbledBytesNeverCrashAndAnAcceptedImageIsWhole)
{
    ScratchDir dir;
    std::uint32_t seed = 12345; // fixed: the same bytes every run
    for (const Sample& s : samples(dir)) {
        for (int round = 0; round < 40; ++round) {
            Bytes bytes = s.bytes;
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1664525u + 1013904223u;
                bytes[seed % bytes.size()] ^= static_cast<std::uint8_t>(1u + (seed >> 24) % 255u);
            }
            Image image;
            const LoadStatus status = read_image(s.format, bytes, image);
            if (status.ok())
                EXPECT_EQ(image.bits().size(), static_cast<std::size_t>(image.row_bytes()) * image.height());
            else
                EXPECT_FALSE(status.message.empty()) << s.name << " round " << round;
        }
    }
}

TEST(Damaged, ForgedHugeSizesAreRefusedBeforeAnythingIsAllocated)
{
    PngSpec png;
    png.width = png.height = 2;
    png.rows = gradient(2, 2, 3);
    const Bytes huge_png = png_resized(png_bytes(png), 100000, 100000);

    JpegSpec jpeg;
    jpeg.width = jpeg.height = 8;
    jpeg.rows = gradient(8, 8, 3);
    Bytes huge_jpeg = jpeg_bytes(jpeg);
    for (std::size_t i = 0; i + 8 < huge_jpeg.size(); ++i) {
        if (huge_jpeg[i] == 0xFF && huge_jpeg[i + 1] == 0xC0) {
            for (std::size_t k : {i + 5, i + 6, i + 7, i + 8})
                huge_jpeg[k] = 0xFD; // 65021 x 65021
            break;
        }
    }

    GifSpec gif;
    gif.screen_width = gif.screen_height = 60000;
    gif.colours = std::vector<Rgb>(2);
    gif.frames = {{0, 0, 1, 1, false, -1, {{0}}}};
    Bytes huge_gif = gif_bytes(gif);

    for (const Sample& s : {Sample{"png", ImageFormat::Png, huge_png}, Sample{"jpeg", ImageFormat::Jpeg, huge_jpeg},
                            Sample{"gif", ImageFormat::Gif, huge_gif}}) {
        Image image;
        const LoadStatus status = read_image(s.format, s.bytes, image);
        EXPECT_EQ(status.error, ImageError::TooLarge) << s.name << ": " << status.message;
    }
}

TEST(Damaged, AFileOfTheWrongFormatIsRefused)
{
    PngSpec png;
    png.width = png.height = 1;
    png.rows = {{1, 2, 3}};
    const Bytes bytes = png_bytes(png);
    // Not MNG: its decoder reads plain PNG datastreams as well.
    for (ImageFormat format :
         {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Tiff, ImageFormat::Gif, ImageFormat::Jpeg2000}) {
        Image image;
        const LoadStatus status = read_image(format, bytes, image);
        EXPECT_FALSE(status.ok()) << static_cast<int>(format);
        EXPECT_FALSE(status.message.empty());
    }
}

} // namespace
} // namespace qm::image::test
