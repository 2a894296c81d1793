/*
 * Builds bitmaps whose pixel and palette bytes sit in shared, read-only buffers, and converts them
 * to and from the plain engraving record. The header keeps a raw palette pointer beside the owning
 * one, so SetSharedPalette sets the two together. Lending hands out raw pointers that last as long
 * as the image's buffers, while copying from a record duplicates its bytes. Copies of an image
 * share buffers, so changing pixels means installing a new buffer.
 */
#include "imageshape/shared_image.h"

#include "tressle/engrave_image_check.h"

#include <cstddef>

namespace {

constexpr std::int32_t kBmpHeaderBytes = 54; // file header and info header of a bitmap file

// Four bytes an entry, the fourth left 0. Two entries give black and white, 256 give v = index.
SharedBytes MakePalette(int entries)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entries) * 4, 0);
    for (int i = 0; i < entries; ++i) {
        const auto v = static_cast<std::uint8_t>(entries == 2 ? i * 255 : i);
        for (int c = 0; c < 3; ++c)
            bytes[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c)] = v;
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

SharedBytes CopyBytes(const std::uint8_t* from, std::int64_t count)
{
    // Null or a count of zero or less yields a null pointer, not an empty buffer.
    if (from == nullptr || count <= 0)
        return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(from, from + count);
}

} // namespace

const std::uint8_t* SharedImage::Row(std::int32_t fromBottom) const
{
    // Row 0 is the bottom row. The index is not range-checked.
    return Pixels() + static_cast<std::size_t>(fromBottom) * static_cast<std::size_t>(info.rowBytes);
}

// Rounds a row up to whole 32-bit words: 10 pixels at 1 bit give (10 + 31) / 32 * 4 = 4 bytes.
std::int64_t ImageRowBytes(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

const SharedBytes& GreyPalette()
{
    static const SharedBytes ramp = MakePalette(256);
    return ramp;
}

const SharedBytes& BlackWhitePalette()
{
    static const SharedBytes pair = MakePalette(2);
    return pair;
}

void SetSharedPalette(SharedImage& image, SharedBytes palette)
{
    image.palette = std::move(palette);
    image.info.palette = image.palette && !image.palette->empty() ? image.palette->data() : nullptr;
}

SharedImage MakeSharedImage(std::int32_t widthPx, std::int32_t heightPx, int bitsPerPixel,
                            std::vector<std::uint8_t> pixels, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    SharedImage image;
    EngraveImageInfo& info = image.info;
    info.widthPx = widthPx;
    info.heightPx = heightPx;
    info.bitsPerPixel = bitsPerPixel;
    info.rowBytes = static_cast<std::int32_t>(ImageRowBytes(widthPx, bitsPerPixel));
    info.imageBytes = static_cast<std::int32_t>(static_cast<std::int64_t>(info.rowBytes) * heightPx);
    info.paletteEntries = bitsPerPixel == 1 ? 2 : 256;
    // The headers and palette add 54 + 8 = 62 bytes at 1 bit and 54 + 1024 = 1078 at 8.
    info.fileSize = info.imageBytes + kBmpHeaderBytes + 4 * info.paletteEntries;
    info.xPelsPerMeter = xPelsPerMeter;
    info.yPelsPerMeter = yPelsPerMeter;
    image.pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
    SetSharedPalette(image, bitsPerPixel == 1 ? BlackWhitePalette() : GreyPalette());
    return image;
}

EngraveImage LendEngraveImage(const SharedImage& image)
{
    EngraveImage record{};
    record.pixels = image.Pixels();
    record.info = image.info;
    record.info.palette = image.palette && !image.palette->empty() ? image.palette->data() : nullptr;
    record.x = image.x;
    record.y = image.y;
    record.width = image.width;
    record.height = image.height;
    return record;
}

bool IsUsableBitmap(const SharedImage& image)
{
    // A lent record carries no buffer length, so the size is compared here. The negative test must
    // precede the unsigned cast.
    if (!image.HasPixels() || image.info.imageBytes < 0 ||
        static_cast<std::size_t>(image.info.imageBytes) > image.pixels->size())
        return false;
    EngraveImage probe = LendEngraveImage(image);
    // A unit square replaces the image's own placement, which therefore cannot affect the answer.
    probe.x = 0.0;
    probe.y = 0.0;
    probe.width = 1.0;
    probe.height = 1.0;
    return tressle::IsUsableEngraveImage(probe);
}

SharedImage CopyEngraveImage(const EngraveImage& record)
{
    SharedImage image;
    image.info = record.info;
    image.pixels = CopyBytes(record.pixels, record.info.imageBytes);
    // Also replaces the caller's palette pointer that arrived with the header.
    SetSharedPalette(image, CopyBytes(record.info.palette, static_cast<std::int64_t>(record.info.paletteEntries) * 4));
    image.x = record.x;
    image.y = record.y;
    image.width = record.width;
    image.height = record.height;
    return image;
}

void CopyImageParams(const SharedImage& image, SharedImage& entry) { entry = image; }
