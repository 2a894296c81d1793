// Mirroring of image rows, and how a mirrored rectangle tells which way.
// Output rows start as a copy of the rows at their own place, so the fill
// bits and bytes at the end of every row stay as they were.
#include "imageshape/image_ops.h"

#include <cstddef>
#include <cstring>

namespace {

bool RowsFit(const EngraveImageInfo& info)
{
    if (info.widthPx <= 0 || info.heightPx <= 0 || (info.bitsPerPixel != 1 && info.bitsPerPixel != 8))
        return false;
    return ImageRowBytes(info.widthPx, info.bitsPerPixel) <= info.rowBytes &&
           static_cast<std::int64_t>(info.rowBytes) * info.heightPx <= info.imageBytes;
}

bool BitAt(const std::uint8_t* row, std::int32_t x) { return (row[x / 8] & (0x80u >> (x % 8))) != 0; }

void PutBit(std::uint8_t* row, std::int32_t x, bool set)
{
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
    row[x / 8] = static_cast<std::uint8_t>(set ? row[x / 8] | mask : row[x / 8] & ~mask);
}

void FlipRow(const std::uint8_t* from, std::uint8_t* to, std::int32_t width, int bits, bool mirror)
{
    if (!mirror) {
        std::memcpy(to, from, static_cast<std::size_t>(static_cast<std::int64_t>(width) * bits / 8));
        if (bits == 1 && width % 8 != 0) { // the pixels of the last byte; its fill bits stay
            const auto fill = static_cast<std::uint8_t>(0xFFu >> (width % 8));
            to[width / 8] = static_cast<std::uint8_t>((from[width / 8] & ~fill) | (to[width / 8] & fill));
        }
        return;
    }
    if (bits == 8) {
        for (std::int32_t x = 0; x < width; ++x)
            to[x] = from[width - 1 - x];
        return;
    }
    for (std::int32_t x = 0; x < width; ++x)
        PutBit(to, x, BitAt(from, width - 1 - x));
}

} // namespace

std::vector<std::uint8_t> FlipImageBits(const EngraveImageInfo& info, const std::uint8_t* pixels, int mode)
{
    if (pixels == nullptr || mode < 1 || mode > 3 || !RowsFit(info))
        return {};
    const bool mirrorColumns = mode != 2;
    const bool mirrorRows = mode != 1;
    std::vector<std::uint8_t> out(pixels, pixels + info.imageBytes);
    const auto rowBytes = static_cast<std::size_t>(info.rowBytes);
    for (std::int32_t r = 0; r < info.heightPx; ++r) {
        const std::int32_t source = mirrorRows ? info.heightPx - 1 - r : r;
        FlipRow(pixels + static_cast<std::size_t>(source) * rowBytes, out.data() + static_cast<std::size_t>(r) * rowBytes,
                info.widthPx, info.bitsPerPixel, mirrorColumns);
    }
    return out;
}

ImageMirrorState GetImageMirrorState(std::span<const qm::PointF> points)
{
    ImageMirrorState state;
    if (points.size() < 4)
        return state;
    state.leftRight = points[0].x > points[2].x;
    state.topBottom = points[0].y > points[2].y;
    return state;
}
