// The body every decoder's fuzz target shares: arbitrary bytes into one
// format's reader, which must refuse or decode, never read out of bounds nor
// allocate beyond the limits.
#pragma once

#include "image/image.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline int fuzz_one_decoder(qm::image::ImageFormat format, const std::uint8_t* data, std::size_t size)
{
    qm::image::ImageLimits limits;
    limits.max_side = 4096;
    limits.max_pixels = 1u << 22;
    qm::image::Image image;
    const auto status = qm::image::read_image(format, std::span(data, size), image, limits);
    if (status.ok() && image.bits().size() != static_cast<std::size_t>(image.row_bytes()) * image.height())
        __builtin_trap();
    return 0;
}
