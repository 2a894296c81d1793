// Feeds arbitrary bytes to the bitmap reader; it must refuse or decode, never
// read out of bounds or allocate beyond the limits.
#include "image/image.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::image::ImageLimits limits;
    limits.max_side = 4096;
    limits.max_pixels = 1u << 22;
    qm::image::Image image;
    const auto status = qm::image::read_image(qm::image::ImageFormat::Bmp, std::span(data, size), image, limits);
    if (status.ok() && image.bits().size() != static_cast<std::size_t>(image.row_bytes()) * image.height())
        __builtin_trap();
    return 0;
}
