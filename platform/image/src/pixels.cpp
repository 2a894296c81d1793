/*
 * Turns raw numbers from image files into checked geometry, resolutions and palettes in the form
 * the sink receives. A decoder first calls prepare_info, whose limits must hold before anything is
 * allocated, then fills in resolution and palette, and calls begin_sink last, because the sink
 * gets the finished info there. Failures travel as LoadStatus values, and a default one means
 * success.
 */
#include "pixels_p.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qm::image::detail {

LoadStatus failure(ImageError error, std::string message)
{
    return LoadStatus{error, std::move(message)};
}

LoadStatus prepare_info(std::uint64_t width, std::uint64_t height, int bits_per_pixel,
                        const ImageLimits& limits, ImageInfo& info)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0)
        return failure(ImageError::Corrupt, "image of " + size + " pixels");
    // Dividing avoids the overflow that width * height could cause, and height is not zero here.
    // With max_pixels 100 and height 30 the quotient is 3, so width 3 passes (90 pixels) and width
    // 4 fails (120).
    if (width > limits.max_side || height > limits.max_side ||
        width > limits.max_pixels / height)
        return failure(ImageError::TooLarge, "image of " + size + " pixels is too large");
    const std::uint64_t row_bytes = row_bytes_for(static_cast<std::uint32_t>(width), bits_per_pixel);
    constexpr std::uint64_t int_max = std::numeric_limits<std::int32_t>::max();
    // The first two tests bound both factors below 2^31, so the product in the third cannot
    // overflow 64 bits; keep this order.
    if (height > int_max || row_bytes > int_max || row_bytes * height > std::numeric_limits<std::size_t>::max() / 2)
        return failure(ImageError::TooLarge, "image of " + size + " pixels is too large");
    info.width = static_cast<std::int32_t>(width);
    info.height = static_cast<std::int32_t>(height);
    info.bits_per_pixel = bits_per_pixel;
    info.row_bytes = static_cast<std::int32_t>(row_bytes);
    return {};
}

LoadStatus begin_sink(RowSink& sink, const ImageInfo& info)
{
    if (!sink.begin(info))
        return failure(ImageError::Cancelled, "image declined");
    return {};
}

std::int32_t pels_per_meter(double per_meter)
{
    // NaN and infinities must be gone before lround, whose result would be unspecified for them.
    if (!std::isfinite(per_meter) || per_meter < 0.5 ||
        per_meter > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(std::lround(per_meter));
}

std::int32_t pels_per_meter_from_dpi(double dpi)
{
    // 96 dpi gives 960000 / 254 = 3779.5, which rounds to 3780.
    return pels_per_meter(dpi * 10000.0 / 254.0);
}

std::vector<PaletteEntry> grey_palette(bool white_first)
{
    std::vector<PaletteEntry> palette(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(white_first ? 255 - i : i);
        palette[static_cast<std::size_t>(i)] = {v, v, v, 0};
    }
    return palette;
}

std::vector<PaletteEntry> bilevel_palette(bool white_first)
{
    const PaletteEntry black{0, 0, 0, 0};
    const PaletteEntry white{255, 255, 255, 0};
    return white_first ? std::vector{white, black} : std::vector{black, white};
}

void fit_palette(std::vector<PaletteEntry>& palette, int bits_per_pixel)
{
    // With the full 2 or 256 entries, no pixel value of that depth can index past the end.
    palette.resize(bits_per_pixel == 1 ? 2 : 256);
    for (auto& entry : palette)
        entry.reserved = 0;
}

PaletteEntry entry_over_white(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::uint8_t alpha)
{
    return PaletteEntry{over_white(blue, alpha), over_white(green, alpha), over_white(red, alpha), 0};
}

} // namespace qm::image::detail
