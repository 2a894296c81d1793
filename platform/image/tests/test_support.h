// Shared helpers of the image layer tests.
#pragma once

#include "fixture_writers.h"
#include "platform/byte_io.h"
#include "image/image.h"

#include <png.h>
#include <tiff.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qm::image::test {

// Gives the image tests a common way to state expected colours, read rows, build flat pictures and
// check row delivery. Colours are named in red, green, blue order but stored blue first, like the
// pixels. A decoder calls begin on the sink before any row, as begin sizes the counters.
inline PaletteEntry entry(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return PaletteEntry{blue, green, red, 0};
}

inline const PaletteEntry kBlack = entry(0, 0, 0);
inline const PaletteEntry kWhite = entry(255, 255, 255);

// The first `count` bytes of a row counted from the top.
inline Bytes top_row(const Image& image, std::int32_t from_top, std::size_t count)
{
    // Image rows count from the bottom: at height 2, from_top 0 reads row 1.
    const auto row = image.row(image.height() - 1 - from_top);
    return Bytes(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(count, row.size())));
}


inline Rows repeat_rows(std::uint32_t width, std::uint32_t height, std::initializer_list<std::uint8_t> pixel)
{
    Bytes row;
    for (std::uint32_t x = 0; x < width; ++x)
        row.insert(row.end(), pixel);
    return Rows(height, row);
}

// Counts the rows a decode delivers, to prove each comes exactly once.
class CountingSink final : public RowSink {
public:
    bool begin(const ImageInfo& info) override
    {
        info_ = info;
        seen_.assign(static_cast<std::size_t>(info.height), 0);
        return !decline_;
    }
    void row(std::int32_t from_bottom, std::span<const std::uint8_t> bits) override
    {
        // Out-of-range rows are not counted; a missing row still shows as a count of 0.
        if (from_bottom >= 0 && from_bottom < info_.height)
            ++seen_[static_cast<std::size_t>(from_bottom)];
        if (bits.size() != static_cast<std::size_t>(info_.row_bytes))
            bad_length_ = true;
    }
    bool each_row_once() const
    {
        // The emptiness test matters because all_of is true for an empty range.
        return !bad_length_ && !seen_.empty() &&
               std::all_of(seen_.begin(), seen_.end(), [](int n) { return n == 1; });
    }
    bool decline_ = false;

private:
    ImageInfo info_;
    std::vector<int> seen_;
    bool bad_length_ = false;
};

} // namespace qm::image::test
