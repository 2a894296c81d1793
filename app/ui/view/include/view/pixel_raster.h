// Solid 1-pixel drawing straight into the pixels of a 32-bit image, for the
// many small outlines of a redraw. Coordinates are view pixels; `origin`
// moves them into the image. Every pixel outside `clip` is left alone, and a
// pixel's colour does not depend on the clip, so bands drawn apart join into
// the picture drawn at once.
//
// A line lights the pixels from floor(start) to floor(end) along its longer
// axis, each at floor of the other coordinate taken at the pixel's centre; a
// point lights the pixel nearest to it; a rectangle's fill covers the pixels
// whose centres lie inside it, its outline runs along its edges. Points and
// rectangles so light the pixels the toolkit's aliased cosmetic pen lights;
// a slanted line may lie a pixel off the toolkit's here and there.
#pragma once

#include "path2d/geometry.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>

class PixelRaster {
public:
    // image: RGB32 or ARGB32; clip in image pixels.
    PixelRaster(QImage& image, QPoint origin, const QRect& clip);

    // Whether `image` can be drawn on this way.
    static bool Accepts(const QImage& image);
    // Whether a box in view pixels (inclusive corners) reaches the clip.
    bool Reaches(const QRect& box) const
    {
        return box.left() <= viewRight_ && box.right() >= viewLeft_ && box.top() <= viewBottom_ &&
               box.bottom() >= viewTop_;
    }

    void Point(qm::PointF at, std::uint32_t rgb);
    void Line(qm::PointF from, qm::PointF to, std::uint32_t rgb);
    // Open polyline, or closed with the edge back to its first point.
    void Polyline(std::span<const qm::PointF> points, bool closed, std::uint32_t rgb);
    // Filled first when fill is set, then outlined.
    void Rectangle(const qm::RectF& rect, std::uint32_t pen, const std::uint32_t* fill);

private:
    void Put(int x, int y, std::uint32_t argb)
    {
        if (x >= clip_.left() && x <= clip_.right() && y >= clip_.top() && y <= clip_.bottom())
            bits_[static_cast<std::ptrdiff_t>(y) * stride_ + x] = argb;
    }

    // One row from `from` to `to`, clipped.
    void Span(int row, int from, int to, std::uint32_t argb);

    std::uint32_t* bits_;
    std::ptrdiff_t stride_;
    QPoint origin_;
    QRect clip_;
    int viewLeft_, viewTop_, viewRight_, viewBottom_; // the clip in view pixels
};
