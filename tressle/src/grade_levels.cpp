#include "grade_levels.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tressle {
namespace {

constexpr int kRidgeLimit = 150; // only maxima below this level are raised
constexpr int kRidgeDepth = 8;   // pixels a raise reaches down from its ridge
constexpr int kWindow = 2 * kRidgeDepth - 1;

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

struct Pixel {
    std::int32_t col, row;
};

// Raises the ridges on `image` by visiting them last to first: a pixel takes
// the value of the first ridge that reaches it in that order, which is the
// last write of the ridges visited first to last. Along every path down from
// a ridge the level falls by one ring a step, so one ridge gives a pixel one
// value, whichever path reaches it; each ridge's pixels are visited once.
class RidgeRaiser {
public:
    RidgeRaiser(const LevelImage& copy, int s)
        : copy_(copy), s_(s), done_((copy.values.size() + 63) / 64, 0) {}

    void Raise(Pixel ridge) {
        const RidgeRamp ramp = MakeRamp(copy_.at(ridge.col, ridge.row), s_);
        if (ramp.steps == 0) return;
        ++generation_;
        layer_.assign(1, ridge);
        Mark(ridge, ridge);
        for (int j = 0; j < ramp.steps; ++j) {
            for (const Pixel& p : layer_) Write(p, ramp.value[static_cast<std::size_t>(j)]);
            if (j + 1 == ramp.steps) break;
            NextLayer(ridge);
            if (layer_.empty()) break;
        }
    }

    void Apply(LevelImage& image) const {
        for (const auto& [index, value] : writes_) image.values[index] = value;
    }

private:
    std::size_t Index(Pixel p) const {
        return static_cast<std::size_t>(p.row) * static_cast<std::size_t>(copy_.width) +
               static_cast<std::size_t>(p.col);
    }

    // Marks p as visited for the current ridge; false when it already was.
    bool Mark(Pixel p, Pixel ridge) {
        const int wx = p.col - ridge.col + kRidgeDepth - 1, wy = p.row - ridge.row + kRidgeDepth - 1;
        std::uint32_t& stamp = seen_[static_cast<std::size_t>(wy * kWindow + wx)];
        if (stamp == generation_) return false;
        stamp = generation_;
        return true;
    }

    void Write(Pixel p, std::uint8_t value) {
        const std::size_t i = Index(p);
        std::uint64_t& word = done_[i / 64];
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if ((word & bit) != 0) return;
        word |= bit;
        writes_.emplace_back(i, value);
    }

    // The lower neighbours below which the current layer's level still
    // dominates every neighbour.
    void NextLayer(Pixel ridge) {
        next_.clear();
        for (const Pixel& p : layer_) {
            const int v = copy_.at(p.col, p.row);
            for (std::int32_t dy = -1; dy <= 1; ++dy)
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    const Pixel q{p.col + dx, p.row + dy};
                    if ((dx == 0 && dy == 0) || q.col < 0 || q.row < 0 || q.col >= copy_.width ||
                        q.row >= copy_.height)
                        continue;
                    if (copy_.at(q.col, q.row) < v && IsLocalMax(copy_, q.col, q.row, v) && Mark(q, ridge))
                        next_.push_back(q);
                }
        }
        std::swap(layer_, next_);
    }

    const LevelImage& copy_;
    int s_;
    std::vector<std::uint64_t> done_;
    std::vector<std::pair<std::size_t, std::uint8_t>> writes_;
    std::array<std::uint32_t, kWindow * kWindow> seen_{};
    std::uint32_t generation_ = 0;
    std::vector<Pixel> layer_, next_;
};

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

bool IsLocalMax(const LevelImage& image, std::int32_t col, std::int32_t row, int v) {
    const std::int32_t c0 = std::max(col - 1, 0), c1 = std::min(col + 1, image.width - 1);
    const std::int32_t r0 = std::max(row - 1, 0), r1 = std::min(row + 1, image.height - 1);
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c)
            if ((r != row || c != col) && image.at(c, r) > v) return false;
    return true;
}

void ComputeLevels(LevelImage& image, int rings) {
    if (rings < 1 || rings > 254) return;
    const int s = 255 / rings;
    ChebyshevDistance(image, rings);
    for (std::uint8_t& v : image.values)
        if (v != 0) v = v < rings ? static_cast<std::uint8_t>(v * s) : 255;
    RaiseRidges(image, rings);
}

void RaiseRidges(LevelImage& image, int rings) {
    if (rings < 1 || rings > 255) return;
    const int s = 255 / rings;
    std::vector<Pixel> ridges;
    for (std::int32_t r = 0; r < image.height; ++r)
        for (std::int32_t c = 0; c < image.width; ++c) {
            const int d = image.at(c, r);
            if (d > 0 && d < kRidgeLimit && IsLocalMax(image, c, r, d)) ridges.push_back({c, r});
        }
    if (ridges.empty()) return;
    RidgeRaiser raiser(image, s);
    for (auto it = ridges.rbegin(); it != ridges.rend(); ++it) raiser.Raise(*it);
    raiser.Apply(image);
}

} // namespace tressle
