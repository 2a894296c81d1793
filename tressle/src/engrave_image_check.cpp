/*
 * Tests an engrave image's pointers, sizes, placement and palette without reading pixel or palette
 * contents, and reports the first problem found. The order matters: sizes are known to be positive
 * and the depth to be 1 or 8 before row size, palette and resolution are worked out from them.
 */
#include "tressle/engrave_image_check.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tressle {
namespace {

constexpr std::int64_t kMaxPaletteEntries = 256;

// Pixels per metre as the engraver computes them, truncated; valid in 1..INT32_MAX.
bool ResolutionFits(std::int32_t pixels, double millimetres) {
    const double perMetre = static_cast<double>(pixels) * 1000.0 / millimetres;
    // Truncation brings anything below INT32_MAX + 1 down to INT32_MAX, hence the open upper
    // bound.
    return std::isfinite(perMetre) && perMetre >= 1.0 &&
           perMetre < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

bool PlacementUsable(const EngraveImage& image) {
    return std::isfinite(image.x) && std::isfinite(image.y) && std::isfinite(image.width) &&
           std::isfinite(image.height) && image.width > 0.0 && image.height > 0.0;
}

bool PaletteUsable(const EngraveImageInfo& info) {
    // With the upper limit below, an 8-bit image needs exactly 256 entries, a 1-bit image 2 to
    // 256.
    const std::int64_t needed = info.bitsPerPixel == 8 ? kMaxPaletteEntries : 2;
    return info.palette != nullptr && info.paletteEntries >= needed &&
           info.paletteEntries <= kMaxPaletteEntries;
}

} // namespace

EngraveImageProblem CheckEngraveImage(const EngraveImage& image) {
    const EngraveImageInfo& info = image.info;
    if (image.pixels == nullptr || info.imageBytes <= 0) return EngraveImageProblem::NoPixels;
    if (!PlacementUsable(image)) return EngraveImageProblem::BadPlacement;
    if (info.widthPx <= 0 || info.heightPx <= 0) return EngraveImageProblem::BadPixelSize;
    if (info.bitsPerPixel != 1 && info.bitsPerPixel != 8) return EngraveImageProblem::BadBitsPerPixel;
    // Rows fill whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes. The
    // 64-bit cast keeps width times depth from overflowing.
    const std::int64_t minRow = (static_cast<std::int64_t>(info.widthPx) * info.bitsPerPixel + 31) / 32 * 4;
    if (info.rowBytes <= 0 || info.rowBytes % 4 != 0 || info.rowBytes < minRow)
        return EngraveImageProblem::BadRowBytes;
    if (static_cast<std::int64_t>(info.imageBytes) < static_cast<std::int64_t>(info.rowBytes) * info.heightPx)
        return EngraveImageProblem::ShortImageBytes;
    if (!PaletteUsable(info)) return EngraveImageProblem::BadPalette;
    if (!ResolutionFits(info.widthPx, image.width) || !ResolutionFits(info.heightPx, image.height))
        return EngraveImageProblem::BadResolution;
    return EngraveImageProblem::None;
}

} // namespace tressle
