// The model's Canvas over a QPainter whose origin is the view origin, so
// shapes draw in view pixels. Curves are flattened here into one polyline
// per figure; paths and bitmaps wholly outside the visible rectangle are
// skipped. Bitmaps are drawn unsmoothed from a cache of converted images.
#pragma once

#include "services/canvas.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

class QPainter;

// Converted bitmaps, kept per pixel buffer across paints. Entries unused
// by the last paint are dropped by Prune. Get may be called from the
// render bands at once; Prune runs after them.
class BitmapCache {
public:
    const QImage& Get(const CanvasBitmap& bitmap);
    // Drops the images that no Get asked for since the last Prune.
    void Prune();
    std::size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<const std::uint8_t*, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t, std::uint64_t>;
    struct Entry {
        QImage image;
        bool used = true;
    };
    std::mutex mutex_;
    std::map<Key, Entry> entries_;
};

// The bitmap as an RGB image, top row first; null for a malformed record.
QImage ConvertCanvasBitmap(const CanvasBitmap& bitmap);

class QtCanvas final : public Canvas {
public:
    static constexpr float kFlatness = 0.25f; // pixels

    // visible: the part of the painter's space (view pixels) worth drawing.
    QtCanvas(QPainter& painter, BitmapCache& bitmaps, const QRectF& visible);

    void DrawPath(const qm::Path& path, const CanvasPen& pen) override;
    void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) override;
    void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill) override;
    void DrawBitmap(const CanvasBitmap& bitmap, int x, int y, int width, int height) override;

private:
    void UsePen(const CanvasPen& pen);
    // The brush: none for 0, else the colour.
    void UseFill(ArgbColor fill);

    QPainter& painter_;
    BitmapCache& bitmaps_;
    QRectF visible_;
    // Reused from shape to shape: the last pen and fill built, and one
    // figure's points.
    CanvasPen lastPen_{};
    bool penBuilt_ = false;
    QPen pen_;
    ArgbColor lastFill_ = 0;
    QBrush fill_;
    const QBrush noFill_;
    QPolygonF figure_;
};
