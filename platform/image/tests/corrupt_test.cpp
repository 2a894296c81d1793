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

// Rows carry no padding. The value mixes column and row so that neighbouring rows differ: byte 3
// of row 2 is (21 + 26) ^ 6 = 41. It is the same on every run.
Rows gradient(std::uint32_t width, std::uint32_t height, int channels)
{
    Rows rows(height, Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::size_t i = 0; i < rows[y].size(); ++i)
            rows[y][i] = static_cast<std::uint8_t>((i * 7 + y * 13) ^ (i * y));
    return rows;
}

// One valid 40 x 30 file for each format or variant. The tests below rely on that size when they
// set limits. The directory is needed for the TIFF alone, which is written through a file.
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
    // A full table of 256 entries makes every byte that gradient produces a valid index.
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

        // Each limit is set just below what the sample needs: side 39 against a width of 40, then
        // 1199 pixels against 1200. The side limit is raised to 100 before the second read so that
        // the pixel count alone can cause the refusal.
        ImageLimits small;
        small.max_side = 39;
        Image image;
        EXPECT_EQ(read_image(s.format, s.bytes, image, small).error, ImageError::TooLarge) << s.name;
        small.max_side = 100;
        small.max_pixels = 40 * 30 - 1;
        EXPECT_EQ(read_image(s.format, s.bytes, image, small).error, ImageError::TooLarge) << s.name;

        // A sink that declines the image must end the decoding as Cancelled, not as a fault of the
        // file.
        CountingSink declining;
        declining.decline_ = true;
        EXPECT_EQ(decode_image(s.format, s.bytes, declining).error, ImageError::Cancelled) << s.name;
    }
}

TEST(Damaged, ACutFileIsRefusedInEveryFormat)
{
    ScratchDir dir;
    for (const Sample& s : samples(dir)) {
        // The lengths run from an empty file to nine tenths of it. Eight bytes is exactly a PNG
        // signature with no chunk after it.
        for (std::size_t keep : {std::size_t{0}, std::size_t{8}, s.bytes.size() / 4, s.bytes.size() / 2,
                                 s.bytes.size() * 9 / 10}) {
            const Bytes cut(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            Image image;
            const LoadStatus status = read_image(s.format, cut, image);
            // Either error will do, since the format and the place of the cut decide whether the
            // reader sees missing data or a broken structure.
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
                // The arithmetic is unsigned and wraps at 32 bits, which gives a repeatable
                // sequence. The seed carries on from sample to sample, so adding a sample or
                // changing the number of rounds changes the damage done to the later ones.
                seed = seed * 1664525u + 1013904223u;
                // The mask is between 1 and 255, never 0, so each step does change the byte it
                // picks.
                bytes[seed % bytes.size()] ^= static_cast<std::uint8_t>(1u + (seed >> 24) % 255u);
            }
            Image image;
            // Damage may go unnoticed, so success is allowed, but then the pixel buffer must hold
            // exactly row_bytes times height. A refusal must still explain itself.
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
    // png_resized renews the header's CRC, so the reader gets past the checksum and has to judge
    // the size itself.
    const Bytes huge_png = png_resized(png_bytes(png), 100000, 100000);

    JpegSpec jpeg;
    jpeg.width = jpeg.height = 8;
    jpeg.rows = gradient(8, 8, 3);
    Bytes huge_jpeg = jpeg_bytes(jpeg);
    // Looks for the baseline frame header, marker FF C0. After the marker come two length bytes
    // and one precision byte, so the height is at i + 5 and the width at i + 7, two bytes each.
    // The loop bound keeps i + 8 inside the file.
    for (std::size_t i = 0; i + 8 < huge_jpeg.size(); ++i) {
        if (huge_jpeg[i] == 0xFF && huge_jpeg[i + 1] == 0xC0) {
            for (std::size_t k : {i + 5, i + 6, i + 7, i + 8})
                huge_jpeg[k] = 0xFD; // 65021 x 65021
            break;
        }
    }

    GifSpec gif;
    // The screen is forged to 3.6 billion pixels while the only frame is 1 x 1, so the limit has
    // to apply to the screen and not just to the frame.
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

// Most significant byte first, as JPEG 2000 needs: 0x1234 in 2 bytes gives 12 34. Higher bytes
// that do not fit are dropped.
void put_be(Bytes& out, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 174-byte codestream of 4 components whose header names an image of
// width x height in tiles of tile_w x tile_h; the file holds the first
// tile-part only.
Bytes forged_codestream(std::uint32_t width, std::uint32_t height, std::uint32_t tile_w, std::uint32_t tile_h)
{
    Bytes b = {0xFF, 0x4F, 0xFF, 0x51};
    // The segment length counts itself but not the marker before it: 38 bytes plus 3 for each of 4
    // components is 50.
    put_be(b, 38 + 3 * 4, 2);
    put_be(b, 0, 2);
    for (std::uint32_t v : {width, height, 0u, 0u, tile_w, tile_h, 0u, 0u})
        put_be(b, v, 4);
    put_be(b, 4, 2);
    for (int c = 0; c < 4; ++c)
        b.insert(b.end(), {7, 1, 1});
    b.insert(b.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1, 0xFF, 0x5C, 0, 4, 0x40, 0x40});
    // 74 bytes are written by now. The 16 taken off are the 12-byte tile-part header, the 2-byte
    // start-of-data marker and the 2-byte end marker, which leaves 84 bytes of data and a total of
    // 174.
    const std::size_t data = 174 - b.size() - 16;
    b.insert(b.end(), {0xFF, 0x90, 0, 10, 0, 0});
    // The tile-part length runs from its own first marker to the end of its data: 14 + 84 = 98.
    put_be(b, 14 + data, 4);
    b.insert(b.end(), {0, 1, 0xFF, 0x93});
    b.resize(b.size() + data, 0);
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// The stored size includes the 8 bytes of size and type. The type must have four characters, since
// exactly four are copied.
Bytes box(const char* type, const Bytes& payload)
{
    Bytes b;
    put_be(b, 8 + payload.size(), 4);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The codestream in the boxes of a JP2 file.
Bytes jp2_file(const Bytes& codestream)
{
    Bytes ftyp = {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '};
    // The image header's size and components are those of the small test
    // image; OpenJPEG takes the codestream's.
    Bytes header = box("ihdr", {0, 0, 0, 30, 0, 0, 0, 40, 0, 3, 7, 7, 0, 0});
    // The wrapping adds 70 bytes: 12 for the signature box, 20 for ftyp, 30 for jp2h with ihdr
    // inside it, and 8 for the head of jp2c. A codestream of 174 bytes thus gives the file of 244
    // that the messages below quote.
    Bytes out = box("jP  ", {0x0D, 0x0A, 0x87, 0x0A});
    for (const Bytes& b : {box("ftyp", ftyp), box("jp2h", header), box("jp2c", codestream)})
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

// OpenJPEG keeps state for every tile and component as it reads the header,
// and decodes every sample of an image the file holds no data for: the
// tiny-tiles file took about 0.8 GB, the 16384 x 16384 one 5 GB and 19 s
// to come out blank.
TEST(Damaged, AJpeg2000HeaderOutOfProportionToItsFileIsRefusedBeforeDecoding)
{
    // 131073 rows in tiles 9 high need 14564 tiles, the last one partly filled, and 4 columns of
    // them make 58256.
    const Bytes tiny = forged_codestream(4, 131073, 1, 9); // 58256 tiles
    // One tile covers the whole image, so the tile count is harmless and the samples must trip the
    // check: 16384 x 16384 x 4 = 1073741824.
    const Bytes blank = forged_codestream(16384, 16384, 16384, 16384);
    // The expected messages quote the file sizes, so a change in forged_codestream should fail
    // here first.
    ASSERT_EQ(tiny.size(), 174u);
    ASSERT_EQ(blank.size(), 174u);
    const struct {
        Bytes bytes;
        const char* says;
    } cases[] = {
        {tiny, "4 x 14564 tiles of 4 components are too many for a file of 174 bytes"},
        {jp2_file(tiny), "4 x 14564 tiles of 4 components are too many for a file of 244 bytes"},
        {blank, "1073741824 samples are too many for a file of 174 bytes"},
        {jp2_file(blank), "1073741824 samples are too many for a file of 244 bytes"},
    };
    for (const auto& c : cases) {
        Image image;
        const LoadStatus status = read_image(ImageFormat::Jpeg2000, c.bytes, image);
        EXPECT_EQ(status.error, ImageError::TooLarge) << status.message;
        EXPECT_NE(status.message.find(c.says), std::string::npos) << status.message;
    }

    // A whole small file keeps within the budget, as a codestream and as JP2;
    // the budget is the limits' own.
    const Bytes small = j2k_bytes(40, 30, 3, gradient(40, 30, 3));
    Image image;
    for (const Bytes& bytes : {small, jp2_file(small)}) {
        const LoadStatus status = read_image(ImageFormat::Jpeg2000, bytes, image);
        EXPECT_TRUE(status.ok()) << status.message;
        ImageLimits none;
        // With the share per byte at zero the length of the file adds nothing, and the allowance
        // alone decides. That lets both sides of the boundary be tested exactly: 2 is refused and
        // 3 accepted.
        none.tile_components_per_byte = 0;
        none.tile_component_allowance = 2; // one tile of three components needs 3
        EXPECT_EQ(read_image(ImageFormat::Jpeg2000, bytes, image, none).error, ImageError::TooLarge);
        none.tile_component_allowance = 3;
        EXPECT_TRUE(read_image(ImageFormat::Jpeg2000, bytes, image, none).ok());
        // The samples are tried the same way, 3599 refused and 3600 accepted, while the tile
        // allowance stays at the 3 that has just passed.
        none.samples_per_byte = 0;
        none.sample_allowance = 40 * 30 * 3 - 1;
        EXPECT_EQ(read_image(ImageFormat::Jpeg2000, bytes, image, none).error, ImageError::TooLarge);
        none.sample_allowance = 40 * 30 * 3;
        EXPECT_TRUE(read_image(ImageFormat::Jpeg2000, bytes, image, none).ok());
    }

    Bytes zero_sampling = small;
    // Offset 43 follows from the layout: two 2-byte markers, 2 bytes of length, 2 of capabilities,
    // 32 of sizes, 2 of component count and 1 of precision come before it. A subsampling of zero
    // would be a divisor of zero.
    zero_sampling[43] = 0; // the first component's horizontal subsampling
    EXPECT_EQ(read_image(ImageFormat::Jpeg2000, zero_sampling, image).error, ImageError::Corrupt);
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
        // Which error comes back is left open, because a reader may see a foreign file as corrupt
        // or as unsupported; it must only fail and say why.
        const LoadStatus status = read_image(format, bytes, image);
        EXPECT_FALSE(status.ok()) << static_cast<int>(format);
        EXPECT_FALSE(status.message.empty());
    }
}

} // namespace
} // namespace qm::image::test
