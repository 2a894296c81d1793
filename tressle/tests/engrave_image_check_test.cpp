/*
 * These tests check which problem CheckEngraveImage reports for a record. GoodImage builds one
 * that passes, each case changes a field or two, and the reported value must match exactly. Some
 * cases therefore also fix the order of the checks.
 */
#include "tressle/engrave_image_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace tressle {
namespace {

using P = EngraveImageProblem;

// Holds the memory the record points into, so it must outlive the image. The palette has room for
// 256 entries though GoodImage declares 2, which lets the 8-bit test raise just the count.
struct Buffers {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(8 * 4, 0);
    std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(256 * 4, 0);
};

// An 8 x 8 one-bit image, 10 mm square, linked to itself as a ring of one.
EngraveImage GoodImage(Buffers& b) {
    EngraveImage image{};
    image.pixels = b.pixels.data();
    image.info.rowBytes = 4;
    image.info.widthPx = 8;
    image.info.heightPx = 8;
    image.info.bitsPerPixel = 1;
    image.info.paletteEntries = 2;
    image.info.palette = b.palette.data();
    image.info.imageBytes = 32;
    image.info.fileSize = 32 + 62;
    image.width = 10.0;
    image.height = 10.0;
    image.prev = image.next = &image;
    return image;
}

TEST(EngraveImageCheck, RefusesEveryInconsistentRecord) {
    struct Case {
        const char* what;
        void (*change)(EngraveImage&);
        P expected;
    };
    // Width 33 needs 5 bytes in a 4-byte row, and nine rows need 36 of 32 bytes. Rows of 2^30
    // bytes times 2^20 make 2^50, which is 0 in 32 bits. The short-palette case also cuts the
    // width to 4, because 8 pixels of 8 bits would already fail as BadRowBytes. Eight pixels on
    // 1e6 mm are 0.008 per metre; on 1e-6 mm they are 8e9, beyond int32.
    const Case cases[] = {
        {"as produced", [](EngraveImage&) {}, P::None},
        {"null pixels", [](EngraveImage& i) { i.pixels = nullptr; }, P::NoPixels},
        {"no image bytes", [](EngraveImage& i) { i.info.imageBytes = 0; }, P::NoPixels},
        {"zero width mm", [](EngraveImage& i) { i.width = 0.0; }, P::BadPlacement},
        {"negative height mm", [](EngraveImage& i) { i.height = -1.0; }, P::BadPlacement},
        {"NaN x", [](EngraveImage& i) { i.x = 0.0 / 0.0; }, P::BadPlacement},
        {"zero pixel width", [](EngraveImage& i) { i.info.widthPx = 0; }, P::BadPixelSize},
        {"negative pixel height", [](EngraveImage& i) { i.info.heightPx = -8; }, P::BadPixelSize},
        {"24 bits per pixel", [](EngraveImage& i) { i.info.bitsPerPixel = 24; }, P::BadBitsPerPixel},
        {"row not a multiple of 4", [](EngraveImage& i) { i.info.rowBytes = 3; }, P::BadRowBytes},
        {"row too short for the width", [](EngraveImage& i) { i.info.widthPx = 33; }, P::BadRowBytes},
        {"8-bit row too short", [](EngraveImage& i) { i.info.bitsPerPixel = 8; }, P::BadRowBytes},
        {"fewer bytes than rows", [](EngraveImage& i) { i.info.heightPx = 9; }, P::ShortImageBytes},
        {"huge rows overflow 32 bits",
         [](EngraveImage& i) { i.info.rowBytes = 1 << 30; i.info.heightPx = 1 << 20; }, P::ShortImageBytes},
        {"null palette", [](EngraveImage& i) { i.info.palette = nullptr; }, P::BadPalette},
        {"negative palette count", [](EngraveImage& i) { i.info.paletteEntries = -1; }, P::BadPalette},
        {"8-bit with a short palette",
         [](EngraveImage& i) { i.info.bitsPerPixel = 8; i.info.widthPx = 4; }, P::BadPalette},
        {"below one pixel per metre", [](EngraveImage& i) { i.width = 1e6; }, P::BadResolution},
        {"pixels per metre beyond int32", [](EngraveImage& i) { i.width = 1e-6; }, P::BadResolution},
    };
    for (const Case& c : cases) {
        Buffers b;
        EngraveImage image = GoodImage(b);
        c.change(image);
        EXPECT_EQ(CheckEngraveImage(image), c.expected) << c.what;
    }
}

TEST(EngraveImageCheck, AcceptsAnEightBitImageWithAFullPalette) {
    Buffers b;
    EngraveImage image = GoodImage(b);
    image.info.bitsPerPixel = 8;
    // Four 8-bit pixels fill the 4-byte row exactly, so the other sizes can stay.
    image.info.widthPx = 4;
    image.info.paletteEntries = 256;
    EXPECT_TRUE(IsUsableEngraveImage(image));
}

} // namespace
} // namespace tressle
