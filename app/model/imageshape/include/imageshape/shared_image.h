// The bitmap an image shape carries, as the describing words of an
// EngraveImage record with the pixel rows and palette behind them.
//
// The two buffers never change once made, so copies of a SharedImage
// (clones, undo entries, work-path records) share them; an operation that
// changes the picture makes new buffers. `info.palette` always points into
// `palette`, so a copy's pointer stays valid for as long as the copy lives.
#pragma once

#include "tressle/engrave_image.h"

#include <cstdint>
#include <memory>
#include <vector>

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Pixels per metre given to an image whose resolution is below 1 (0.25 mm a pixel).
constexpr std::int32_t kDefaultPelsPerMeter = 4000;

struct SharedImage {
    EngraveImageInfo info{};
    SharedBytes pixels;  // rowBytes * heightPx bytes, bottom row first; null when empty
    SharedBytes palette; // 4 * paletteEntries bytes of (blue, green, red, 0)
    // The record's own placement: stored, copied and saved, read by nothing else.
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool HasPixels() const { return pixels != nullptr && !pixels->empty(); }
    const std::uint8_t* Pixels() const { return HasPixels() ? pixels->data() : nullptr; }
    const std::uint8_t* Row(std::int32_t fromBottom) const;
};

// Bytes of one stored row: ((width * bits + 31) / 32) * 4, in 64 bits.
std::int64_t ImageRowBytes(std::int64_t width, int bitsPerPixel);

// The grey ramp (entry i = (i, i, i)) and the 1-bit palette (black, white).
const SharedBytes& GreyPalette();
const SharedBytes& BlackWhitePalette();

// A 1- or 8-bit image of the given rows with every word derived: row and
// image bytes, the size as a bitmap file, the standard palette of its depth,
// words 0, 11 and 12 zero. `pixels` must hold the rows.
SharedImage MakeSharedImage(std::int32_t widthPx, std::int32_t heightPx, int bitsPerPixel,
                            std::vector<std::uint8_t> pixels, std::int32_t xPelsPerMeter,
                            std::int32_t yPelsPerMeter);

// Shares `palette` and points info.palette at it (null when empty).
void SetSharedPalette(SharedImage& image, SharedBytes palette);

// Whether the bitmap passes the engraving record's check, its placement
// aside (that is set when the work paths are made).
bool IsUsableBitmap(const SharedImage& image);

// A record that lends this image's buffers: valid while `image` lives.
EngraveImage LendEngraveImage(const SharedImage& image);

// Copies a caller's record, pixels (imageBytes) and palette (entries x 4)
// included; negative counts or null buffers give no copy of that buffer.
SharedImage CopyEngraveImage(const EngraveImage& record);

// The record of an undo entry: the same buffers, shared.
void CopyImageParams(const SharedImage& image, SharedImage& entry);
