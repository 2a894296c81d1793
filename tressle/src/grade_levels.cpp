#include "grade_levels.h"

#include <algorithm>
#include <array>

namespace tressle {
namespace {

constexpr int kRidgeLimit = 150; // only maxima below this level are raised
constexpr int kRidgeDepth = 8;   // pixels a raise reaches down from its ridge

// Two-pass 3 x 3 distance transform in place: every non-zero value becomes
// min(cap, Chebyshev distance to the nearest zero of the image). Pixels
// outside the image do not count as zero.
void ChebyshevDistance(LevelImage& image, int cap) {
    const std::int32_t w = image.width, h = image.height;
    for (std::uint8_t& v : image.values) v = v != 0 ? static_cast<std::uint8_t>(cap) : 0;
    for (std::int32_t r = 0; r < h; ++r)
        for (std::int32_t c = 0; c < w; ++c) {
            int v = image.at(c, r);
            if (v == 0) continue;
            if (c > 0) v = std::min(v, image.at(c - 1, r) + 1);
            if (r > 0) {
                const std::int32_t c0 = std::max(c - 1, 0), c1 = std::min(c + 1, w - 1);
                for (std::int32_t k = c0; k <= c1; ++k) v = std::min(v, image.at(k, r - 1) + 1);
            }
            image.at(c, r) = static_cast<std::uint8_t>(v);
        }
    for (std::int32_t r = h - 1; r >= 0; --r)
        for (std::int32_t c = w - 1; c >= 0; --c) {
            int v = image.at(c, r);
            if (v == 0) continue;
            if (c < w - 1) v = std::min(v, image.at(c + 1, r) + 1);
            if (r < h - 1) {
                const std::int32_t c0 = std::max(c - 1, 0), c1 = std::min(c + 1, w - 1);
                for (std::int32_t k = c0; k <= c1; ++k) v = std::min(v, image.at(k, r + 1) + 1);
            }
            image.at(c, r) = static_cast<std::uint8_t>(v);
        }
}

// The values one ridge writes, by steps down from the ridge: each step takes
// one level step off, except that a value of exactly 255 restarts the ramp
// from the remaining length.
struct RidgeRamp {
    int steps = 0; // pixels written along a path: min(k, depth)
    std::array<std::uint8_t, kRidgeDepth> value{};
};

RidgeRamp MakeRamp(int d, int s) {
    RidgeRamp ramp;
    const int k = d / s;
    if (k < 1) return ramp;
    const int e = d + (255 - d) / 3;
    const int c = e / k;
    int b = e + c;
    ramp.steps = std::min(k, kRidgeDepth);
    for (int j = 0; j < ramp.steps; ++j) {
        b = b == 255 ? (k - j) * c : b - c;
        ramp.value[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(b);
    }
    return ramp;
}

// Whether v is at least every value of the in-image 8-neighbours of (col, row).
bool IsLocalMax(const LevelImage& image, std::int32_t col, std::int32_t row, int v) {
    const std::int32_t c0 = std::max(col - 1, 0), c1 = std::min(col + 1, image.width - 1);
    const std::int32_t r0 = std::max(row - 1, 0), r1 = std::min(row + 1, image.height - 1);
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c)
            if ((r != row || c != col) && image.at(c, r) > v) return false;
    return true;
}

// Calls f(col, row) for the in-image pixels at Chebyshev distance j from (col, row).
template <typename F>
void ForRing(const LevelImage& image, std::int32_t col, std::int32_t row, int j, F f) {
    const std::int32_t c0 = std::max(col - j, 0), c1 = std::min(col + j, image.width - 1);
    for (std::int32_t r = std::max(row - j, 0); r <= std::min(row + j, image.height - 1); ++r) {
        if (r == row - j || r == row + j) {
            for (std::int32_t c = c0; c <= c1; ++c) f(c, r);
        } else {
            if (col - j >= 0) f(col - j, r);
            if (col + j < image.width) f(col + j, r);
        }
    }
}

// Raises the ridges of a ring-level image (level D * s at Chebyshev distance
// D < rings from the background, 255 beyond). A ridge is a local maximum d =
// k * s below 150; from it the raise walks down to every lower neighbour
// that its own level still dominates, for min(k, 8) pixels, each step writing
// the next value of the ramp; a pixel takes the value of the last ridge, in
// row order, that reaches it.
//
// The distance is 1-Lipschitz, so every neighbour of a pixel at distance
// D - 1 lies at D or less and is dominated by level D: the walk reaches j
// steps down exactly the pixels at Chebyshev distance j from the ridge whose
// distance is D - j (the straight king path to such a pixel descends one
// ring a step). One ridge therefore gives each pixel one value, and the
// pixels of step j are found on the square ring of radius j.
void RaiseRidges(LevelImage& image, int rings) {
    const int s = 255 / rings;
    const LevelImage copy = image;
    for (std::int32_t row = 0; row < copy.height; ++row)
        for (std::int32_t col = 0; col < copy.width; ++col) {
            const int d = copy.at(col, row);
            if (d == 0 || d >= kRidgeLimit || !IsLocalMax(copy, col, row, d)) continue;
            const RidgeRamp ramp = MakeRamp(d, s);
            const int k = d / s;
            for (int j = 0; j < ramp.steps; ++j) {
                const auto level = static_cast<std::uint8_t>((k - j) * s);
                const std::uint8_t value = ramp.value[static_cast<std::size_t>(j)];
                ForRing(copy, col, row, j, [&](std::int32_t c, std::int32_t r) {
                    if (copy.at(c, r) == level) image.at(c, r) = value;
                });
            }
        }
}

} // namespace

LevelImage Expand1To8(const EngraveImageInfo& info, const std::uint8_t* pixels) {
    LevelImage image;
    image.width = info.widthPx;
    image.height = info.heightPx;
    image.values.assign(static_cast<std::size_t>(info.widthPx) * static_cast<std::size_t>(info.heightPx), 0);
    for (std::int32_t r = 0; r < info.heightPx; ++r) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(info.rowBytes);
        for (std::int32_t c = 0; c < info.widthPx; ++c)
            if (((row[c >> 3] >> (7 - (c & 7))) & 1) != 0) image.at(c, r) = 255;
    }
    return image;
}

void ComputeLevels(LevelImage& image, int rings) {
    if (rings < 1 || rings > 254) return;
    const int s = 255 / rings;
    ChebyshevDistance(image, rings);
    for (std::uint8_t& v : image.values)
        if (v != 0) v = v < rings ? static_cast<std::uint8_t>(v * s) : 255;
    RaiseRidges(image, rings);
}

} // namespace tressle
