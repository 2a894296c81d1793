// The grey ramp of grade engraving: levels rising from the edges of the burnt
// areas inwards, with the ridges of narrow areas raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tressle/engrave_image.h"

namespace tressle {

// An 8-bit image in stored row order, width values a row, no padding.
struct LevelImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> values;

    std::uint8_t& at(std::int32_t col, std::int32_t row) {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
    }
    std::uint8_t at(std::int32_t col, std::int32_t row) const {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
    }
    const std::uint8_t* Row(std::int32_t row) const {
        return values.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    }
};

// 255 for every set pixel of a 1-bit image, 0 for every clear one.
LevelImage Expand1To8(const EngraveImageInfo& info, const std::uint8_t* pixels);

// For 1 <= rings <= 254, with s = 255 div rings: a burnt pixel at Chebyshev
// distance d from the nearest unburnt pixel of the image gets d * s when
// d < rings and keeps 255 otherwise; then RaiseRidges. Other ring counts
// leave the image as it is. The ridge step raises every local maximum below
// 150 and the slopes beneath it, up to eight pixels down.
void ComputeLevels(LevelImage& image, int rings);

} // namespace tressle
