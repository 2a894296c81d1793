// Bilinear enlarging of 8-bit images, a row at a time.
#include "imageshape/image_ops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Rounds to the nearest size: 100 * 1.5 gives 150. A result below 1 or beyond 32 bits gives 0, and
// so does NaN, which fails both comparisons.
std::int32_t ScaledSize(std::int32_t size, double factor)
{
    const double v = static_cast<double>(size) * factor + 0.5;
    return v >= 1.0 && v < 2147483647.0 ? static_cast<std::int32_t>(v) : 0;
}

// The two neighbours around source coordinate s, clamped into 0..size-1.
BilinearRows::Tap Around(double s, std::int32_t size)
{
    const double floored = std::floor(s);
    const auto clamp = [size](double v) {
        return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(size - 1)));
    };
    // The weight belongs to the second neighbour. Past an edge both neighbours clamp to the same
    // pixel, so the weight no longer matters: s = -0.25 gives pixel 0 twice with weight 0.75.
    return {clamp(floored), clamp(floored + 1.0), s - floored};
}

} // namespace

BilinearRows::BilinearRows(const SharedImage& source, double fx, double fy) : source_(source), fy_(fy)
{
    const EngraveImageInfo& info = source.info;
    // Written as !(fx > 0.0) so that NaN is refused too. The early return leaves the size unset,
    // which callers test for.
    if (info.bitsPerPixel != 8 || !source.HasPixels() || !(fx > 0.0) || !(fy > 0.0) || info.widthPx <= 0 ||
        info.heightPx <= 0 || info.rowBytes < info.widthPx ||
        static_cast<std::int64_t>(info.rowBytes) * info.heightPx > static_cast<std::int64_t>(source.pixels->size()))
        return;
    width_ = ScaledSize(info.widthPx, fx);
    height_ = ScaledSize(info.heightPx, fy);
    columns_.reserve(static_cast<std::size_t>(width_));
    // Maps pixel centres to pixel centres: at fx = 2, column 1 lies at 1.5 / 2 - 0.5 = 0.25,
    // between source pixels 0 and 1. The taps are the same for each row, so they are computed
    // once.
    for (std::int32_t j = 0; j < width_; ++j)
        columns_.push_back(Around((j + 0.5) / fx - 0.5, info.widthPx));
    const std::size_t paletteBytes = source.palette ? source.palette->size() : 0;
    // The red byte of an entry serves as its grey value, which is exact for a grey palette.
    for (std::size_t i = 0; i < 256 && 4 * i + 2 < paletteBytes; ++i)
        red_[i] = (*source.palette)[4 * i + 2];
}

// Needs i within 0..Height()-1 and room for Width() bytes at out.
void BilinearRows::Row(std::int32_t i, std::uint8_t* out) const
{
    const EngraveImageInfo& info = source_.info;
    const BilinearRows::Tap y = Around((i + 0.5) / fy_ - 0.5, info.heightPx);
    const std::uint8_t* row0 = source_.Row(y.first);
    const std::uint8_t* row1 = source_.Row(y.second);
    for (std::int32_t j = 0; j < width_; ++j) {
        const Tap& x = columns_[static_cast<std::size_t>(j)];
        // Palette values are blended, not indices: 100 and 200 at weight 0.25 give 125.
        const double top = (1.0 - x.weight) * red_[row0[x.first]] + x.weight * red_[row0[x.second]];
        const double bottom = (1.0 - x.weight) * red_[row1[x.first]] + x.weight * red_[row1[x.second]];
        const double v = (1.0 - y.weight) * top + y.weight * bottom;
        // The fraction is dropped, not rounded.
        out[j] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
}

SharedImage ResampleBilinear(const SharedImage& image, double fx, double fy)
{
    const BilinearRows rows(image, fx, fy);
    // A refused source or factor ends here with an empty image.
    if (rows.Width() == 0 || rows.Height() == 0)
        return {};
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(rows.Width(), 8));
    // Rows may be longer than Width(); the fill stays zero.
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rows.Height()), 0);
    for (std::int32_t i = 0; i < rows.Height(); ++i)
        rows.Row(i, pixels.data() + static_cast<std::size_t>(i) * rowBytes);
    return MakeSharedImage(rows.Width(), rows.Height(), 8, std::move(pixels), image.info.xPelsPerMeter,
                           image.info.yPelsPerMeter);
}
