// The bitmap reader's own cases: header forms, row orders, 32-bit pixels and
// the checks on every size and offset it reads.
#include "test_support.h"

#include <gtest/gtest.h>

namespace qm::image::test {
namespace {

// Each row is 6 bytes of pixels, which the file pads to 8, so the pixel data is 16 bytes; the
// cut-file case below counts on that number.
BmpSpec two_by_two_24()
{
    BmpSpec s;
    s.width = 2;
    s.bits = 24;
    s.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    return s;
}

TEST(Bmp, BottomUpTopDownAndCoreHeaderGiveTheSameRows)
{
    BmpSpec top_down = two_by_two_24();
    top_down.top_down = true;
    BmpSpec core = two_by_two_24();
    core.header_size = 12;
    BmpSpec v5 = two_by_two_24();
    v5.header_size = 124;
    // The rows are listed top first in the spec whatever the file's row order, so one expectation
    // fits all four forms. The last two bytes of the 8 compared are the image's own row padding.
    for (const BmpSpec& spec : {two_by_two_24(), top_down, core, v5}) {
        Image image;
        const LoadStatus status = read_image(ImageFormat::Bmp, bmp_bytes(spec), image);
        ASSERT_TRUE(status.ok()) << status.message;
        EXPECT_EQ(top_row(image, 0, 8), (Bytes{1, 2, 3, 4, 5, 6, 0, 0})) << spec.header_size;
        EXPECT_EQ(top_row(image, 1, 6), (Bytes{7, 8, 9, 10, 11, 12}));
    }
}

TEST(Bmp, ThirtyTwoBitPixelsBecomeTwentyFourWithTheUnusedByteIgnored)
{
    BmpSpec s;
    s.width = 2;
    s.bits = 32;
    s.rows = {{1, 2, 3, 0, 4, 5, 6, 0}};
    Image image;
    ASSERT_TRUE(read_image(ImageFormat::Bmp, bmp_bytes(s), image).ok());
    EXPECT_EQ(image.bits_per_pixel(), 24);
    EXPECT_EQ(top_row(image, 0, 8), (Bytes{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(Bmp, PaletteCountIsBoundedByTheDepthAndByTheBytesBeforeThePixels)
{
    BmpSpec s;
    s.width = 2;
    s.bits = 1;
    s.palette = {{255, 255, 255}, {0, 0, 0}};
    // bmp_bytes writes this count into the header as it stands but places the pixels after the two
    // real entries. The gap between header and pixels holds 2 entries of 4 bytes, and the reader
    // has to stop there.
    s.colours_used = 0xFFFFFFFF;
    // The leftmost pixel is the top bit: 0x80 is index 1 followed by index 0.
    s.rows = {{0x80}};
    Image image;
    const LoadStatus status = read_image(ImageFormat::Bmp, bmp_bytes(s), image);
    ASSERT_TRUE(status.ok()) << status.message;
    ASSERT_EQ(image.palette().size(), 2u);
    EXPECT_EQ(image.palette()[0], kWhite);
    EXPECT_EQ(top_row(image, 0, 1)[0], 0x80);
}

TEST(Bmp, DamagedHeadersAndDataAreRefusedWithWhatAndWhere)
{
    const Bytes good = bmp_bytes(two_by_two_24());
    // Every case starts from a fresh copy of the good file with n bytes overwritten at one offset,
    // so a case differs from a valid file in that single field.
    auto with = [&](std::size_t offset, std::uint64_t value, std::size_t n) {
        Bytes b = good;
        qm::ByteWriter(b).patch(offset, value, n);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        ImageError error;
        const char* says;
    };
    // The patched offsets are 10 for the start of the pixels, 14 for the header size, 18 for the
    // width, 22 for the height and 30 for the compression. A height of 0x80000001 reads as
    // -2147483647, a top-down image of 2147483647 rows.
    const Case cases[] = {
        {"no signature", with(0, 'X', 1), ImageError::Corrupt, "BM"},
        {"empty", Bytes{}, ImageError::Corrupt, "BM"},
        {"header cut", Bytes(good.begin(), good.begin() + 30), ImageError::Truncated, "header"},
        {"odd header size", with(14, 77, 4), ImageError::Unsupported, "77 bytes"},
        {"zero width", with(18, 0, 4), ImageError::Corrupt, "0 x 2"},
        {"zero height", with(22, 0, 4), ImageError::Corrupt, "2 x 0"},
        {"run-length", with(30, 1, 4), ImageError::Unsupported, "run-length"},
        {"odd masks", with(30, 3, 4), ImageError::Unsupported, "masks"},
        {"pixels beyond the end", with(10, 5000, 4), ImageError::Corrupt, "offset"},
        {"pixels inside the header", with(10, 20, 4), ImageError::Corrupt, "offset"},
        {"pixels cut", Bytes(good.begin(), good.end() - 1), ImageError::Truncated, "15 of 16"},
        {"taller than the data", with(22, 1000, 4), ImageError::Truncated, "pixel data"},
        {"huge", with(18, 0x7FFFFFFF, 4), ImageError::TooLarge, "too large"},
        {"huge top-down", with(22, 0x80000001, 4), ImageError::TooLarge, "too large"},
    };
    // A refusal must carry the right error and name the cause in its message, and must leave the
    // image invalid.
    for (const Case& c : cases) {
        Image image;
        const LoadStatus status = read_image(ImageFormat::Bmp, c.bytes, image);
        EXPECT_EQ(status.error, c.error) << c.name << ": " << status.message;
        EXPECT_NE(status.message.find(c.says), std::string::npos) << c.name << ": " << status.message;
        EXPECT_FALSE(image.is_valid()) << c.name;
    }
}

TEST(Bmp, ALargeImageIsStreamedRowByRowFromTheFile)
{
    BmpSpec s;
    s.width = 300;
    s.bits = 8;
    // The row values run up to 199 with a single palette entry; only the delivery of rows is
    // checked here, not colours.
    s.palette = {{0, 0, 0}};
    for (int y = 0; y < 200; ++y)
        s.rows.push_back(Bytes(300, static_cast<std::uint8_t>(y)));
    ScratchDir dir;
    const auto path = dir.write("rows.bmp", bmp_bytes(s));
    CountingSink sink;
    ASSERT_TRUE(decode_image_file(path, sink).ok());
    EXPECT_TRUE(sink.each_row_once());
}

} // namespace
} // namespace qm::image::test
