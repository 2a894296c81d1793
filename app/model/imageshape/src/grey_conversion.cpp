// Colour and palette rows to 8-bit grey.
#include "imageshape/image_ops.h"

#include <cstddef>

namespace {

// Palette entries take four bytes: blue, green, red and one byte not read here. An index whose red
// byte lies past the end gives 0, so with an empty palette an 8-bit row turns wholly black.
std::uint8_t PaletteGrey(std::span<const std::uint8_t> palette, std::size_t index)
{
    if (4 * index + 2 >= palette.size())
        return 0;
    return GreyOf(palette[4 * index + 2], palette[4 * index + 1], palette[4 * index]);
}

void OneBitRow(std::span<const std::uint8_t> palette, const std::uint8_t* row, std::int32_t width, std::uint8_t* out)
{
    // The blue byte of entry 0 decides for both colours. A missing palette counts as one whose
    // entry 0 is black.
    const bool setIsWhite = palette.empty() || palette[0] == 0;
    const std::uint8_t set = setIsWhite ? 255 : 0;
    const std::uint8_t clear = setIsWhite ? 0 : 255;
    for (std::int32_t x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 reads row[1] with mask 0x20.
        const bool bit = (row[x / 8] & (0x80u >> (x % 8))) != 0;
        out[x] = bit ? set : clear;
    }
}

// The bytes a row of this depth and width uses, without its fill.
std::int64_t UsedRowBytes(int bitsPerPixel, std::int32_t width)
{
    // Widened before the multiplication so that a large width cannot overflow 32 bits. Ten 1-bit
    // pixels give (10 + 7) / 8 = 2 bytes.
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8;
}

} // namespace

std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The weights add up to 100, so white stays at 255 and the cast loses nothing. The division
    // truncates: pure red gives 7650 / 100 = 76.
    return static_cast<std::uint8_t>((30u * red + 59u * green + 11u * blue) / 100u);
}

// The caller provides widthPx bytes at out. On false nothing has been written.
bool ConvertRowTo8Bit(int bitsPerPixel, std::span<const std::uint8_t> palette, std::span<const std::uint8_t> row,
                      std::int32_t widthPx, std::uint8_t* out)
{
    if (widthPx < 0 || UsedRowBytes(bitsPerPixel, widthPx) > static_cast<std::int64_t>(row.size()))
        return false;
    const std::uint8_t* p = row.data();
    switch (bitsPerPixel) {
    case 1:
        OneBitRow(palette, p, widthPx, out);
        return true;
    case 8:
        for (std::int32_t x = 0; x < widthPx; ++x)
            out[x] = PaletteGrey(palette, p[x]);
        return true;
    case 24:
    case 32: {
        const std::size_t step = static_cast<std::size_t>(bitsPerPixel / 8);
        // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is skipped.
        for (std::int32_t x = 0; x < widthPx; ++x, p += step)
            out[x] = GreyOf(p[2], p[1], p[0]);
        return true;
    }
    default:
        return false;
    }
}

// Returns 1 on success; on 0 *out is left as it was.
int ConvertImageTo8Bit(const EngraveImageInfo& info, const std::uint8_t* bits, SharedImage* out)
{
    const int depth = info.bitsPerPixel;
    if (bits == nullptr || info.widthPx <= 0 || info.heightPx <= 0 ||
        (depth != 1 && depth != 8 && depth != 24 && depth != 32))
        return 0;
    if (info.rowBytes < UsedRowBytes(depth, info.widthPx) ||
        static_cast<std::int64_t>(info.rowBytes) * info.heightPx > info.imageBytes)
        return 0;
    const std::size_t paletteBytes =
        info.palette != nullptr && info.paletteEntries > 0 ? static_cast<std::size_t>(info.paletteEntries) * 4 : 0;
    const std::span<const std::uint8_t> palette(info.palette, paletteBytes);
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(info.widthPx, 8));
    // Zeroed because the row conversion writes widthPx bytes and leaves the fill at the row's end
    // alone.
    std::vector<std::uint8_t> grey(rowBytes * static_cast<std::size_t>(info.heightPx), 0);
    for (std::int32_t r = 0; r < info.heightPx; ++r) {
        const std::span<const std::uint8_t> row(bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(info.rowBytes),
                                                static_cast<std::size_t>(info.rowBytes));
        // The result needs no test: the depth, width and row length were checked above.
        ConvertRowTo8Bit(depth, palette, row, info.widthPx, grey.data() + static_cast<std::size_t>(r) * rowBytes);
    }
    SharedImage image = MakeSharedImage(info.widthPx, info.heightPx, 8, std::move(grey), info.xPelsPerMeter,
                                        info.yPelsPerMeter);
    image.info.word0 = info.word0;
    *out = std::move(image);
    return 1;
}
