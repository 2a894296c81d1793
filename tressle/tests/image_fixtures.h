// Bitmap records for the image engraving tests, owning their buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engrave_reference.h"
#include "tressle/engrave_image.h"

namespace tressle::test {

struct OwnedImage {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> palette;
    EngraveImage record{};
};

// A 1-bit record of a burn image (a burnt pixel is a 0 bit, black, as a
// black-and-white image stores it), widthMm x heightMm placed at (x, y).
// With `padding` set, the unused bits at the end of every row are random.
std::unique_ptr<OwnedImage> MakeOneBit(const BitImage& burn, double widthMm, double heightMm, double x = 0.0,
                                       double y = 0.0, std::mt19937* padding = nullptr);

// An 8-bit record of palette indexes (rows in stored order) with a palette
// of 256 blue, green, red, reserved entries.
std::unique_ptr<OwnedImage> MakeEightBit(const std::vector<std::vector<std::uint8_t>>& indexes,
                                         const std::vector<std::uint8_t>& palette, double widthMm, double heightMm,
                                         double x = 0.0, double y = 0.0);

// Random burn image: noise of the given density, or blobs.
BitImage RandomBits(std::mt19937& rng, int width, int height, double density);
BitImage RandomBlobs(std::mt19937& rng, int width, int height, int blobs);

// Expand1To8 of a burn image: 255 where burnt.
LevelImage LevelsOf(const BitImage& burn);

} // namespace tressle::test
