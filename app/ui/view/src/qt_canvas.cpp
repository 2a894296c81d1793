/*
 * Carries out Canvas calls on a QPainter: paths are flattened into polygons and polylines, and
 * bitmaps of 1 or 8 bits per pixel are turned into images that BitmapCache keeps between drawings.
 * Pen and brush are rebuilt only when their values change. Paths and bitmaps outside the visible
 * rectangle are skipped before the costly work starts. Images not asked for between two calls of
 * Prune are dropped.
 */
#include "view/qt_canvas.h"

#include "view/path_figures.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QColor ToQColor(ArgbColor c)
{
    return QColor::fromRgba(static_cast<QRgb>(c));
}

// A few bytes spread over the buffer, so that a buffer freed and another
// allocated at the same address is not taken for the old one.
std::uint64_t SampleHash(const CanvasBitmap& b, std::size_t size)
{
    std::uint64_t h = 1469598103934665603ull;
    const std::size_t samples = std::min<std::size_t>(size, 256);
    for (std::size_t i = 0; i < samples; ++i) {
        // Up to 256 bytes, each one is taken. Above that the positions are spread from the first
        // to the last byte: 0, 3, 7 and so on to 999 for 1000 bytes. The test keeps a single byte
        // from dividing by zero.
        const std::size_t at = samples > 1 ? i * (size - 1) / (samples - 1) : 0;
        h = (h ^ b.bits[at]) * 1099511628211ull;
    }
    return h;
}

// The bytes the bitmap spans, or 0 when it can't be read. Rows may be padded but not too short: 10
// pixels of 1 bit need 2 bytes.
std::size_t BufferSize(const CanvasBitmap& b)
{
    if (b.bits == nullptr || b.width <= 0 || b.height <= 0 || (b.bitsPerPixel != 1 && b.bitsPerPixel != 8))
        return 0;
    const std::int64_t needed = (static_cast<std::int64_t>(b.width) * b.bitsPerPixel + 7) / 8;
    if (b.rowBytes < needed)
        return 0;
    return static_cast<std::size_t>(b.rowBytes) * static_cast<std::size_t>(b.height);
}

} // namespace

QImage ConvertCanvasBitmap(const CanvasBitmap& b)
{
    if (BufferSize(b) == 0)
        return {};
    QImage image(b.width, b.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int entries = b.palette != nullptr ? std::max(0, b.paletteEntries) : 0;
    auto colour = [&](int index) -> QRgb {
        if (index < entries) {
            const std::uint8_t* e = b.palette + 4 * index;
            // Palette entries are four bytes each, with blue first and red third.
            return qRgb(e[2], e[1], e[0]);
        }
        // Without a palette entry: grey levels (8 bits) or black and white.
        if (b.bitsPerPixel == 1)
            return index != 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        return qRgb(index, index, index);
    };
    for (int row = 0; row < b.height; ++row) {
        // The source rows run from bottom to top, so the image's top row is read from the end of
        // the buffer.
        const std::uint8_t* src = b.bits + static_cast<std::size_t>(b.height - 1 - row) * b.rowBytes;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < b.width; ++x) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
            const int index = b.bitsPerPixel == 8 ? src[x] : (src[x >> 3] >> (7 - (x & 7))) & 1;
            dst[x] = colour(index);
        }
    }
    return image;
}

const QImage& BitmapCache::Get(const CanvasBitmap& bitmap)
{
    const std::size_t size = BufferSize(bitmap);
    // An unreadable bitmap is not hashed, as its buffer may be null; its null image is cached like
    // any other.
    const Key key{bitmap.bits, bitmap.palette, bitmap.width, bitmap.height, bitmap.bitsPerPixel,
                  bitmap.paletteEntries, size != 0 ? SampleHash(bitmap, size) : 0};
    // The lock covers the conversion too, so threads asking for the same bitmap convert it once.
    // It is released on return, so Prune must not run while a caller still uses the image.
    const std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(key, Entry{ConvertCanvasBitmap(bitmap), true}).first;
    it->second.used = true;
    return it->second.image;
}

void BitmapCache::Prune()
{
    // Erasing comes before the marks are cleared; the other way round every image would go.
    std::erase_if(entries_, [](const auto& item) { return !item.second.used; });
    for (auto& [key, entry] : entries_)
        entry.used = false;
}

QtCanvas::QtCanvas(QPainter& painter, BitmapCache& bitmaps, const QRectF& visible)
    : painter_(painter), bitmaps_(bitmaps), visible_(visible)
{
}

void QtCanvas::UsePen(const CanvasPen& pen)
{
    // penBuilt_ makes sure the first pen is built even if it equals the initial lastPen_.
    if (!penBuilt_ || pen != lastPen_) {
        pen_ = QPen(ToQColor(pen.color));
        // Qt draws a pen of width 0 one pixel wide; being cosmetic, wider pens keep their width
        // under any transform as well.
        pen_.setWidthF(pen.width <= 1.0f ? 0.0 : pen.width);
        pen_.setCosmetic(true);
        lastPen_ = pen;
        penBuilt_ = true;
    }
    painter_.setPen(pen_);
}

void QtCanvas::UseFill(ArgbColor fill)
{
    // The last built brush is kept, so returning to the same fill after an unfilled figure costs
    // nothing.
    if (fill == 0) {
        painter_.setBrush(noFill_);
        return;
    }
    if (fill != lastFill_) {
        fill_ = QBrush(ToQColor(fill));
        lastFill_ = fill;
    }
    painter_.setBrush(fill_);
}

void QtCanvas::DrawPath(const qm::Path& path, const CanvasPen& pen)
{
    if (path.Points().empty())
        return;
    const qm::RectF box = path.GetBounds();
    // Growing the box also gives a level or upright line some area, as QRectF never counts an
    // empty rectangle as intersecting.
    const float grow = pen.width + 1.0f;
    if (!visible_.intersects(QRectF(box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow)) &&
        !visible_.contains(QPointF(box.x, box.y)))
        return;
    UsePen(pen);
    // Without this, closed figures would be filled with the brush of an earlier rectangle.
    UseFill(0);
    QPolygonF& figure = figure_;
    ForEachFlatFigure(path, kFlatness, [&](std::span<const qm::PointF> points, bool closed) {
        figure.clear();
        figure.reserve(static_cast<qsizetype>(points.size()));
        for (const qm::PointF& p : points)
            figure.append(QPointF(p.x, p.y));
        // A polyline of one point would draw nothing.
        if (figure.size() == 1)
            painter_.drawPoint(figure.front());
        else if (closed)
            painter_.drawPolygon(figure);
        else
            painter_.drawPolyline(figure);
    });
}

void QtCanvas::DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen)
{
    UsePen(pen);
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QtCanvas::DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill)
{
    UsePen(pen);
    UseFill(fill);
    painter_.drawRect(QRectF(rect.x, rect.y, rect.width, rect.height));
}

void QtCanvas::DrawBitmap(const CanvasBitmap& bitmap, int x, int y, int width, int height)
{
    if (width == 0 || height == 0 || bitmap.sourceWidth <= 0 || bitmap.sourceHeight <= 0)
        return;
    // A negative size means mirrored: x 100 with width -50 covers 50 to 100.
    const QRectF target = QRectF(x, y, width, height).normalized();
    const QRectF shown = target.intersected(visible_);
    if (shown.isEmpty())
        return;
    const QImage& image = bitmaps_.Get(bitmap);
    if (image.isNull())
        return;
    const double sw = std::min(bitmap.sourceWidth, image.width());
    const double sh = std::min(bitmap.sourceHeight, image.height());
    // The hint and the mirroring must not reach later calls; restore undoes both.
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (width < 0 || height < 0) {
        // A mirrored rectangle: the whole image, flipped about its centre.
        painter_.translate(target.center());
        // About the centre 75, a scale of -1 takes x 50 to 100 and back.
        painter_.scale(width < 0 ? -1 : 1, height < 0 ? -1 : 1);
        painter_.translate(-target.center());
        painter_.drawImage(target, image, QRectF(0, 0, sw, sh));
    } else {
        // Only the part of the source that lands in the shown rectangle.
        const double fx = sw / target.width(), fy = sh / target.height();
        // With 200 source pixels on a target 100 wide, fx is 2, so a part shown from 30 pixels in
        // starts at source pixel 60.
        const QRectF source((shown.left() - target.left()) * fx, (shown.top() - target.top()) * fy,
                            shown.width() * fx, shown.height() * fy);
        painter_.drawImage(shown, image, source);
    }
    painter_.restore();
}
