#include "view/pixel_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// floor without a library call; v must be well inside the int64 range.
std::int64_t Floor64(double v)
{
    const auto t = static_cast<std::int64_t>(v);
    return t - (static_cast<double>(t) > v ? 1 : 0);
}

int Floor(double v) { return static_cast<int>(Floor64(v)); }

int Ceil(double v) { return -Floor(-v); }

constexpr double kLimit = 1 << 28; // beyond this a coordinate is far off any image

} // namespace

PixelRaster::PixelRaster(QImage& image, QPoint origin, const QRect& clip)
    : bits_(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride_(image.bytesPerLine() / 4),
      origin_(origin),
      clip_(clip.intersected(image.rect())),
      viewLeft_(clip_.left() - origin.x()),
      viewTop_(clip_.top() - origin.y()),
      viewRight_(clip_.right() - origin.x()),
      viewBottom_(clip_.bottom() - origin.y())
{
}

bool PixelRaster::Accepts(const QImage& image)
{
    return !image.isNull() && (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
}

void PixelRaster::Point(qm::PointF at, std::uint32_t rgb)
{
    Put(Floor(at.x + 0.5) + origin_.x(), Floor(at.y + 0.5) + origin_.y(), kOpaque | rgb);
}

void PixelRaster::Line(qm::PointF from, qm::PointF to, std::uint32_t rgb)
{
    double x0 = from.x + origin_.x(), y0 = from.y + origin_.y();
    double x1 = to.x + origin_.x(), y1 = to.y + origin_.y();
    // Wholly outside the clip (a pixel of slack: the other axis is taken up
    // to half a pixel past the ends), or not finite.
    if (std::max(y0, y1) < clip_.top() - 1 || std::min(y0, y1) > clip_.bottom() + 1 ||
        std::max(x0, x1) < clip_.left() - 1 || std::min(x0, x1) > clip_.right() + 1)
        return;
    if (!(std::abs(x0) < kLimit && std::abs(x1) < kLimit && std::abs(y0) < kLimit && std::abs(y1) < kLimit))
        return;
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Along the longer axis (a), the other (b) taken at each pixel's centre,
    // in fixed point (32 fraction bits) stepped from the line's first pixel
    // whatever the clip, so that every clip gives the same pixels.
    const int start = Floor(x0), end = Floor(x1);
    const int aLow = steep ? clip_.top() : clip_.left(), aHigh = steep ? clip_.bottom() : clip_.right();
    const int bLow = steep ? clip_.left() : clip_.top(), bHigh = steep ? clip_.right() : clip_.bottom();
    const int first = std::max(start, aLow), last = std::min(end, aHigh);
    if (first > last)
        return;
    constexpr double kOne = 4294967296.0;
    const double slope = x1 > x0 ? (y1 - y0) / (x1 - x0) : 0.0;
    const auto step = static_cast<std::int64_t>(slope * kOne);
    std::int64_t b = Floor64((y0 + (start + 0.5 - x0) * slope) * kOne) + (first - start) * step;
    const std::uint32_t c = kOpaque | rgb;
    const std::ptrdiff_t aStride = steep ? stride_ : 1, bStride = steep ? 1 : stride_;
    const auto bFirst = static_cast<int>(b >> 32), bLast = static_cast<int>((b + (last - first) * step) >> 32);
    if (std::min(bFirst, bLast) >= bLow && std::max(bFirst, bLast) <= bHigh) {
        // Wholly inside the clip: no pixel to test.
        std::uint32_t* at = bits_ + first * aStride;
        for (int a = first; a <= last; ++a, b += step, at += aStride)
            at[static_cast<std::ptrdiff_t>(b >> 32) * bStride] = c;
        return;
    }
    for (int a = first; a <= last; ++a, b += step) {
        const auto pixel = static_cast<int>(b >> 32);
        if (pixel >= bLow && pixel <= bHigh)
            bits_[a * aStride + pixel * bStride] = c;
    }
}

void PixelRaster::Polyline(std::span<const qm::PointF> points, bool closed, std::uint32_t rgb)
{
    if (points.size() == 1) {
        Point(points.front(), rgb);
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], rgb);
    if (closed && points.size() > 2)
        Line(points.back(), points.front(), rgb);
}

void PixelRaster::Span(int row, int from, int to, std::uint32_t argb)
{
    if (row < clip_.top() || row > clip_.bottom())
        return;
    from = std::max(from, clip_.left());
    to = std::min(to, clip_.right());
    if (from <= to)
        std::fill(bits_ + row * stride_ + from, bits_ + row * stride_ + to + 1, argb);
}

void PixelRaster::Rectangle(const qm::RectF& r, std::uint32_t pen, const std::uint32_t* fill)
{
    const double left = r.x + origin_.x(), top = r.y + origin_.y();
    const double right = left + r.width, bottom = top + r.height;
    if (!(std::abs(left) < kLimit && std::abs(top) < kLimit && std::abs(right) < kLimit && std::abs(bottom) < kLimit))
        return;
    if (fill != nullptr) {
        // The pixels whose centres lie inside.
        const int x0 = Ceil(left - 0.5), x1 = Ceil(right - 0.5) - 1;
        const int y0 = std::max(Ceil(top - 0.5), clip_.top()), y1 = std::min(Ceil(bottom - 0.5) - 1, clip_.bottom());
        for (int y = y0; y <= y1; ++y)
            Span(y, x0, x1, kOpaque | *fill);
    }
    // The outline: its edges are lines along an axis.
    const std::uint32_t c = kOpaque | pen;
    const int xa = Floor(std::min(left, right)), xb = Floor(std::max(left, right));
    const int ya = Floor(std::min(top, bottom)), yb = Floor(std::max(top, bottom));
    Span(Floor(top), xa, xb, c);
    Span(Floor(bottom), xa, xb, c);
    for (int y = std::max(ya, clip_.top()); y <= std::min(yb, clip_.bottom()); ++y) {
        Put(Floor(left), y, c);
        Put(Floor(right), y, c);
    }
}
