// The image shape's project-file record: a golden 10 x 2 1-bit image and
// damaged variants, each refused without changing the shape.
#include "image_fixture.h"

#include <string>

namespace {

// Reads pairs of hex digits. Blanks may stand between pairs but must not split one, and a single
// digit left at the end is ignored.
Bytes Hex(const std::string& text)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// CShape's part: the 2.5 x 0.5 mm rectangle of five points, colour 0xFF,
// array values and leads 0.
const std::string kShapePart =
    "05000000"
    "00000000 00000000 00002040 00000000 00002040 0000003f 00000000 0000003f 00000000 00000000"
    "00 01 01 01 81"
    "ff000000"
    "00000000 00000000 00000000 00000000 00000000 0000000000000000 0000000000000000"
    "00000000 0000000000000000 0000000000000000 00000000";
// The length of the part above: 4 for the count, 40 for five points, 5 flag bytes, 4 for the
// colour, then 36 and 24 bytes of array and lead values.
constexpr std::size_t kImageAt = 113;

// The image part: placement height 0.5, x 1, y -2, width 2.5; 8 image
// bytes, file size 70, 1 bit, 2 x 10 pixels, 2 entries, 4 bytes a row,
// 4000 pixels per metre; the rows (bottom first); black, white; reserved.
const std::string kImagePart =
    "000000000000e03f 000000000000f03f 00000000000000c0 0000000000000440"
    "08000000 46000000 01000000 02000000 0a000000 02000000 04000000 a00f0000 a00f0000"
    "ffc00000 80400000"
    "00000000 ffffff00"
    "00000000";

// Field offsets in the image part.
enum : std::size_t {
    // Offsets count from kImageAt. The four placement doubles take the first 32 bytes, and the
    // file size at 36 has no name because no test alters it.
    kImageBytes = 32,
    kBits = 40,
    kHeightPx = 44,
    kWidthPx = 48,
    kEntries = 52,
    kRowBytes = 56,
};

Bytes Golden() { return Hex(kShapePart + kImagePart); }

// Overwrites one 32-bit field, lowest byte first. The unsigned cast keeps the shift well defined
// for negative values: -2 becomes fe ff ff ff.
void Put(Bytes& bytes, std::size_t field, std::int32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kImageAt + field + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// SaveLoad writes or reads depending on whether it is given a ByteWriter or a ByteReader.
Bytes Write(const CShape& shape)
{
    Bytes bytes;
    qm::ByteWriter out(bytes);
    shape.SaveLoad(out);
    return bytes;
}

TEST_F(ImageShapeTest, RecordOfATenByTwoImageRoundTripsByteForByte)
{
    const Bytes golden = Golden();
    // The image part has 32 bytes of doubles, 36 of integers, 8 of pixels, 8 of palette and 4
    // reserved, 88 in all.
    ASSERT_EQ(golden.size(), kImageAt + 88);
    CImageShape shape;
    qm::ByteReader in(golden);
    ASSERT_TRUE(shape.SaveLoad(in).ok());
    // The reader must end exactly behind the reserved bytes, or whatever follows in a project file
    // would be read from the wrong place.
    EXPECT_EQ(in.offset(), golden.size());
    const SharedImage& image = shape.Image();
    EXPECT_EQ(image.info.widthPx, 10);
    EXPECT_EQ(image.info.heightPx, 2);
    EXPECT_EQ(image.info.bitsPerPixel, 1);
    EXPECT_EQ(image.info.fileSize, 70);
    EXPECT_EQ(image.info.word0 | image.info.word11 | image.info.word12, 0);
    EXPECT_DOUBLE_EQ(image.height, 0.5);
    EXPECT_DOUBLE_EQ(image.y, -2.0);
    // Rows are stored bottom first, so row 1 is the second one in the record.
    EXPECT_EQ(RowBytesOf(image, 1, 2), (Bytes{0x80, 0x40}));
    EXPECT_EQ(shape.GetColor(), 0xFFu);
    EXPECT_EQ(Write(shape), golden);
}

TEST_F(ImageShapeTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    struct Damage {
        const char* what;
        std::size_t field;
        std::int32_t value;
    };
    // One field is altered in each case while the rest still describe 10 x 2 pixels at 1 bit, so
    // the fields contradict each other or leave their range. At 8 bits, for instance, a row of 10
    // pixels would need 12 bytes and not 4.
    const Damage cases[] = {
        {"image bytes not row bytes x height", kImageBytes, 12},
        {"1000 palette entries", kEntries, 1000},
        {"16 palette entries", kEntries, 16},
        {"256 entries for a 1-bit image", kEntries, 256},
        {"24 bits per pixel", kBits, 24},
        {"8 bits with 1-bit row bytes", kBits, 8},
        {"width 0", kWidthPx, 0},
        {"negative height", kHeightPx, -2},
        {"height 0", kHeightPx, 0},
        {"row bytes too large", kRowBytes, 8},
        {"width beyond the side limit", kWidthPx, 1 << 20},
    };
    for (const Damage& d : cases) {
        Bytes bytes = Golden();
        Put(bytes, d.field, d.value);
        // The shape starts with another bitmap and colour 0, so anything taken over from the
        // record is visible.
        CImageShape shape(Ramp8(3, 1), 0.0f, 0.0f);
        const auto pixels = shape.Image().pixels;
        const auto path = shape.GetPath().PointCount();
        qm::ByteReader in(bytes);
        const RecordResult result = shape.SaveLoad(in);
        EXPECT_FALSE(result.ok()) << d.what;
        EXPECT_EQ(shape.Image().pixels, pixels) << d.what;
        // The record's colour 0xFF stands before the image part. A reader that stored it straight
        // away would have changed the shape by the time the image is refused.
        EXPECT_EQ(shape.GetColor(), 0u) << d.what;
        EXPECT_EQ(shape.GetPath().PointCount(), path) << d.what;
    }
}

TEST_F(ImageShapeTest, ConsistentButHugeOrShortRecordsAreRefused)
{
    // 8192 x 8192 at 8 bits is consistent but far beyond the bytes left.
    Bytes bytes = Golden();
    Put(bytes, kBits, 8);
    Put(bytes, kWidthPx, 8192);
    Put(bytes, kHeightPx, 8192);
    Put(bytes, kRowBytes, 8192);
    // The header asks for 67108864 bytes and agrees with itself, so the refusal has to come from
    // comparing that size with the bytes left.
    Put(bytes, kImageBytes, 8192 * 8192);
    Put(bytes, kEntries, 256);
    CImageShape shape;
    qm::ByteReader in(bytes);
    EXPECT_EQ(shape.SaveLoad(in).status, RecordStatus::Truncated);

    const Bytes golden = Golden();
    // Cuts start where the image part begins, so the shape part is complete and the record ends
    // after 0 to 87 bytes of image data.
    for (std::size_t cut = kImageAt; cut < golden.size(); ++cut) {
        const Bytes part(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(cut));
        CImageShape cutShape;
        qm::ByteReader cutIn(part);
        EXPECT_EQ(cutShape.SaveLoad(cutIn).status, RecordStatus::Truncated) << "cut at " << cut;
        EXPECT_FALSE(cutShape.Image().HasPixels());
    }
}

TEST_F(ImageShapeTest, EightBitImageNeedsTheFullPalette)
{
    SharedImage image = Ramp8(3, 2);
    SetSharedPalette(image, std::make_shared<const Bytes>(Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
    // SetSharedPalette does not change the entry count, so it is set by hand to agree with the
    // two-entry palette.
    image.info.paletteEntries = 2;
    const CImageShape written(image, 0.0f, 0.0f, 1.0f, 1.0f);
    const Bytes bytes = Write(written);
    CImageShape shape;
    qm::ByteReader in(bytes);
    // Writing such an image goes through; it is the reader that insists on 256 entries for 8 bits.
    EXPECT_EQ(shape.SaveLoad(in).status, RecordStatus::BadImageRecord);

    const CImageShape good(Ramp8(3, 2), 0.0f, 0.0f);
    const Bytes goodBytes = Write(good);
    qm::ByteReader goodIn(goodBytes);
    // Uses the shape that has just refused a record, which shows that it can still be loaded.
    ASSERT_TRUE(shape.SaveLoad(goodIn).ok());
    EXPECT_EQ(Write(shape), goodBytes);
}

} // namespace
