/*
 * Checks setting a single bit in a byte and inverting a bitmap's pixels in place, including the
 * inputs that are refused. Buffers are compared whole, so a touched fill byte or a partly changed
 * buffer fails a test.
 */
#include "tressle/image_bits.h"

#include <gtest/gtest.h>

#include <vector>

namespace tressle {
namespace {

// A bit number outside 0 to 7 gives 0, not the value unchanged, and a nonzero set such as 5 acts
// as 1.
TEST(ImageBits, SetByteBit) {
    const struct {
        std::uint8_t value;
        int bit, set;
        std::uint8_t want;
    } table[] = {{0x0F, 7, 1, 0x8F}, {0x0F, 0, 0, 0x0E}, {0x0F, 8, 1, 0}, {0x0F, -1, 0, 0},
                 {0x00, 3, 5, 0x08}, {0xFF, 3, 0, 0xF7}, {0x80, 7, 1, 0x80}};
    for (const auto& t : table) EXPECT_EQ(SetByteBit(t.value, t.bit, t.set), t.want) << t.bit;
}

// Derives imageBytes from rowBytes and height, so that a refused case can get a single thing
// wrong.
EngraveImageInfo Info(int bits, int width, int height, int rowBytes) {
    EngraveImageInfo info{};
    info.bitsPerPixel = bits;
    info.widthPx = width;
    info.heightPx = height;
    info.rowBytes = rowBytes;
    info.imageBytes = rowBytes * height;
    return info;
}

TEST(ImageBits, InvertsThePixelsAndKeepsTheRowFill) {
    // Twelve pixels end halfway through the second byte: 0xF0 becomes 0x00, its high half inverted
    // and its low half, which is fill, kept.
    std::vector<std::uint8_t> one = {0x00, 0xF0, 0x12, 0x34, 0xFF, 0x0F, 0xAB, 0xCD};
    ASSERT_TRUE(InvertImageBits(Info(1, 12, 2, 4), one.data()));
    EXPECT_EQ(one, (std::vector<std::uint8_t>{0xFF, 0x00, 0x12, 0x34, 0x00, 0xFF, 0xAB, 0xCD}));

    std::vector<std::uint8_t> eight = {0, 10, 255, 7, 200, 1, 2, 3};
    ASSERT_TRUE(InvertImageBits(Info(8, 3, 2, 4), eight.data()));
    EXPECT_EQ(eight, (std::vector<std::uint8_t>{255, 245, 0, 7, 55, 254, 253, 3}));
}

TEST(ImageBits, RefusesInfoThatDoesNotDescribeTheBuffer) {
    std::vector<std::uint8_t> pixels(8, 0x5A);
    const EngraveImageInfo bad[] = {
        Info(24, 2, 2, 4), Info(1, 0, 2, 4), Info(8, 5, 2, 4), Info(1, 8, -1, 4),
        [] { EngraveImageInfo i = Info(1, 8, 2, 4); i.imageBytes = 7; return i; }(),
    };
    for (const EngraveImageInfo& info : bad) EXPECT_FALSE(InvertImageBits(info, pixels.data()));
    EXPECT_FALSE(InvertImageBits(Info(1, 8, 2, 4), nullptr));
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(8, 0x5A));
}

} // namespace
} // namespace tressle
