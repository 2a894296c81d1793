// Pixel operations of image shapes on 1- and 8-bit rows: grey conversion,
// flipping, bilinear enlarging, and the halftone that turns grey into 1 bit.
// Inverting is tressle::InvertImageBits (tressle/image_bits.h), shared with
// the engraving library.
#pragma once

#include "imageshape/shared_image.h"
#include "path2d/geometry.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// (30 red + 59 green + 11 blue) / 100, truncated: a grey (v, v, v) stays v.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// One row of `widthPx` pixels to one grey byte a pixel. 24- and 32-bit rows
// hold blue, green, red[, alpha]; 8-bit rows index `palette` (4-byte entries,
// indices past its end are black); a set 1-bit pixel is 255 when the first
// entry's blue byte is 0, else 0. False for any other depth.
bool ConvertRowTo8Bit(int bitsPerPixel, std::span<const std::uint8_t> palette, std::span<const std::uint8_t> row,
                      std::int32_t widthPx, std::uint8_t* out);

// An 8-bit grey copy of a 1-, 8-, 24- or 32-bit image with the grey ramp;
// the resolutions and word 0 are kept. 0 (and nothing changed) for another
// depth or rows that do not fit imageBytes, else 1.
int ConvertImageTo8Bit(const EngraveImageInfo& info, const std::uint8_t* bits, SharedImage* out);

// Mirrors the image into a new buffer: mode 1 left-right, 2 top-bottom,
// 3 both. Fill bits at the end of each row stay as they were. Empty for an
// image that is not 1 or 8 bits or a mode outside 1..3.
std::vector<std::uint8_t> FlipImageBits(const EngraveImageInfo& info, const std::uint8_t* pixels, int mode);

// Enlarges (or shrinks) an 8-bit image by (fx, fy) one output row at a time:
// output pixel (j, i) blends the four source pixels around
// ((j + 0.5) / fx - 0.5, (i + 0.5) / fy - 0.5), taking the red component of
// each pixel's palette entry.
class BilinearRows {
public:
    BilinearRows(const SharedImage& source, double fx, double fy);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Width() bytes of output row i.
    void Row(std::int32_t i, std::uint8_t* out) const;

    // Two neighbouring source pixels and the weight of the second.
    struct Tap {
        std::int32_t first;
        std::int32_t second;
        double weight;
    };

private:
    const SharedImage& source_;
    double fy_;
    std::vector<Tap> columns_; // per output column
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint8_t red_[256] = {};
};

// The whole enlarged 8-bit image, resolutions kept; empty for an image that
// is not 8 bits.
SharedImage ResampleBilinear(const SharedImage& image, double fx, double fy);

// Thresholds of n rows and 2n columns (0..128). The n x n cells are ranked
// by squared distance from (n / 2, n / 2), equal distances in reverse
// row-by-row order; the k-th cell gets (A + 128k) / 2A on the left and
// (257A - 128(k - 1)) / 2A on the right, A = n * n.
struct HalftoneMatrix {
    int n = 0;
    std::vector<std::uint8_t> thresholds; // n rows of 2n

    unsigned At(int row, int column) const
    {
        return thresholds[static_cast<std::size_t>(row) * static_cast<std::size_t>(2 * n) +
                          static_cast<std::size_t>(column)];
    }
};

// Cell sizes above this are refused by the callers (the matrix has 2n² entries).
constexpr int kMaxHalftoneCell = 1024;

// n in 1..kMaxHalftoneCell; an empty matrix otherwise.
HalftoneMatrix BuildHalftoneMatrix(int n);

// Fills `out` with the grey values (0..255) of row i of the source.
using GreyRowSource = std::function<void(std::int32_t row, std::uint8_t* out)>;

// The halftone of a widthPx x heightPx grey image as 1-bit rows (a 0 bit is
// black). Row i uses matrix row i mod n; the cells of odd cell rows are
// shifted by n columns. A pixel v is white when v / 2 reaches its threshold
// clamped into 1..127, so 255 is white and 0 black everywhere.
std::vector<std::uint8_t> ConvertImageTo1Bit(const GreyRowSource& rows, std::int32_t widthPx, std::int32_t heightPx,
                                             const HalftoneMatrix& matrix);

// How a picture's rectangle lies after a mirror: the first point right of
// (left-right) or below (top-bottom) the third.
struct ImageMirrorState {
    bool leftRight = false;
    bool topBottom = false;

    // The FlipImageBits mode, 0 for none.
    int Mode() const { return leftRight ? (topBottom ? 3 : 1) : (topBottom ? 2 : 0); }
};

// Nothing mirrored for fewer than four points.
ImageMirrorState GetImageMirrorState(std::span<const qm::PointF> points);
