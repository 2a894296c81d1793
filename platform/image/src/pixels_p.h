// Helpers shared by the decoders: status values, the size check, resolution
// conversion, standard palettes and compositing over white.
#pragma once

#include "image/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm::image::detail {

LoadStatus failure(ImageError error, std::string message);

// Checks width and height against the limits (in 64 bits) and fills the
// geometry fields of info; resolution and palette are left to the caller.
LoadStatus prepare_info(std::uint64_t width, std::uint64_t height, int bits_per_pixel,
                        const ImageLimits& limits, ImageInfo& info);

// Passes info to the sink; Cancelled when the sink declines it.
LoadStatus begin_sink(RowSink& sink, const ImageInfo& info);

// round(dpi * 10000 / 254); 0 for no, negative or absurd values.
std::int32_t pels_per_meter_from_dpi(double dpi);
// Pixels per metre given directly; 0 when out of range.
std::int32_t pels_per_meter(double per_meter);

// 0 black .. 255 white, or reversed.
std::vector<PaletteEntry> grey_palette(bool white_first = false);
// Entry 0 black and entry 1 white, or reversed.
std::vector<PaletteEntry> bilevel_palette(bool white_first);
// Pads or cuts a palette to the 2 or 256 entries of its depth; new entries black.
void fit_palette(std::vector<PaletteEntry>& palette, int bits_per_pixel);

// A colour with straight alpha composited over white, rounded.
inline std::uint8_t over_white(std::uint32_t value, std::uint32_t alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// A colour with premultiplied alpha composited over white.
inline std::uint8_t premultiplied_over_white(std::uint32_t value, std::uint32_t alpha)
{
    const std::uint32_t v = value + 255u - alpha;
    return static_cast<std::uint8_t>(v > 255u ? 255u : v);
}

PaletteEntry entry_over_white(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::uint8_t alpha);

} // namespace qm::image::detail
