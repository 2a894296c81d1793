/*
 * Builds the images the engraving tests run on: random burn patterns, bitmap records that hold a
 * pattern in packed form, and level images. A record points into the pixel and palette vectors of
 * its OwnedImage and links to itself, so the object stays at one heap address behind a unique_ptr,
 * and its vectors must not be resized while the record is in use. Random patterns depend on the
 * order of draws from the generator, so an added draw changes what a seed yields.
 */
#include "image_fixtures.h"

namespace tressle::test {

std::unique_ptr<OwnedImage> MakeOneBit(const BitImage& burn, double widthMm, double heightMm, double x, double y,
                                       std::mt19937* padding) {
    auto image = std::make_unique<OwnedImage>();
    const int h = static_cast<int>(burn.size());
    const int w = h > 0 ? static_cast<int>(burn[0].size()) : 0;
    // Rows are rounded up to whole 32-bit words: 10 pixels take 4 bytes, 33 take 8.
    const int rowBytes = (w + 31) / 32 * 4;
    image->pixels.assign(static_cast<std::size_t>(rowBytes * h), 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < rowBytes * 8; ++c) {
            // Burnt pixels are stored as 0, the black palette entry. Bits past the width stay 0
            // too, which reads as burnt, unless a generator is passed to mix them.
            bool white = c < w ? !burn[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                               : padding != nullptr && ((*padding)() & 1) != 0;
            if (white) image->pixels[static_cast<std::size_t>(r * rowBytes + c / 8)] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
        }
    image->palette = {0, 0, 0, 0, 255, 255, 255, 0};
    EngraveImage& rec = image->record;
    rec.pixels = image->pixels.data();
    rec.info.rowBytes = rowBytes;
    rec.info.widthPx = w;
    rec.info.heightPx = h;
    rec.info.bitsPerPixel = 1;
    rec.info.paletteEntries = 2;
    rec.info.palette = image->palette.data();
    rec.info.imageBytes = rowBytes * h;
    rec.info.fileSize = rec.info.imageBytes + 62;
    rec.x = x;
    rec.y = y;
    rec.width = widthMm;
    rec.height = heightMm;
    rec.prev = rec.next = &rec;
    return image;
}

std::unique_ptr<OwnedImage> MakeEightBit(const std::vector<std::vector<std::uint8_t>>& indexes,
                                         const std::vector<std::uint8_t>& palette, double widthMm, double heightMm,
                                         double x, double y) {
    auto image = std::make_unique<OwnedImage>();
    const int h = static_cast<int>(indexes.size());
    const int w = h > 0 ? static_cast<int>(indexes[0].size()) : 0;
    const int rowBytes = (w * 8 + 31) / 32 * 4;
    // The 0xAB stays in the bytes past the width, up to 3 a row, so a scan that reads too far
    // meets nonzero indexes there.
    image->pixels.assign(static_cast<std::size_t>(rowBytes * h), 0xAB);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            image->pixels[static_cast<std::size_t>(r * rowBytes + c)] = indexes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    image->palette = palette;
    EngraveImage& rec = image->record;
    rec.pixels = image->pixels.data();
    rec.info.rowBytes = rowBytes;
    rec.info.widthPx = w;
    rec.info.heightPx = h;
    rec.info.bitsPerPixel = 8;
    // The caller's palette must hold 256 entries of 4 bytes, as its length is not checked here.
    rec.info.paletteEntries = 256;
    rec.info.palette = image->palette.data();
    rec.info.imageBytes = rowBytes * h;
    rec.x = x;
    rec.y = y;
    rec.width = widthMm;
    rec.height = heightMm;
    rec.prev = rec.next = &rec;
    return image;
}

BitImage RandomBits(std::mt19937& rng, int width, int height, double density) {
    std::bernoulli_distribution on(density);
    BitImage image(static_cast<std::size_t>(height), std::vector<bool>(static_cast<std::size_t>(width)));
    for (auto& row : image)
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = on(rng);
    return image;
}

// Draws ellipses and rectangles in turn, later ones over earlier: kinds 0 and 1 burn, kind 2
// clears a rectangle. Centres lie inside the image, so width and height must be at least 1. A
// rectangle with rx = 3 spans 7 columns, the centre and 3 on both sides, less what falls outside
// the image.
BitImage RandomBlobs(std::mt19937& rng, int width, int height, int blobs) {
    BitImage image(static_cast<std::size_t>(height), std::vector<bool>(static_cast<std::size_t>(width)));
    std::uniform_int_distribution<int> px(0, width - 1), py(0, height - 1), size(1, 9), kind(0, 2);
    for (int b = 0; b < blobs; ++b) {
        const int cx = px(rng), cy = py(rng), rx = size(rng), ry = size(rng), k = kind(rng);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const double dx = double(c - cx) / rx, dy = double(r - cy) / ry;
                const bool in = k == 0 ? dx * dx + dy * dy <= 1.0 : std::abs(c - cx) <= rx && std::abs(r - cy) <= ry;
                if (!in) continue;
                image[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = k != 2; // kind 2 cuts holes
            }
    }
    return image;
}

// Burnt pixels become 255 and the rest 0, the ungraded state ComputeLevels starts from. Note that
// at takes the column first, while the bit image is indexed by row first.
LevelImage LevelsOf(const BitImage& burn) {
    LevelImage levels;
    levels.height = static_cast<int>(burn.size());
    levels.width = levels.height > 0 ? static_cast<int>(burn[0].size()) : 0;
    levels.values.assign(static_cast<std::size_t>(levels.width * levels.height), 0);
    for (int r = 0; r < levels.height; ++r)
        for (int c = 0; c < levels.width; ++c)
            if (burn[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) levels.at(c, r) = 255;
    return levels;
}

} // namespace tressle::test
