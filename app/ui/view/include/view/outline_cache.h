// Each shape's drawing at one zoom, in view pixels: its outline flattened
// into polylines as the canvas flattens it, its start mark and direction
// arrow. A redraw at the same zoom draws these straight into the image's
// pixels instead of asking every shape to draw itself again. A pan keeps
// them: they do not depend on the view origin.
//
// A full redraw is a round: Find for every shape in list order (GUI
// thread), EndRound to record the stale ones (on threads that only read the
// model), Draw from any thread, Tidy once the drawing is done. The drawings
// are stored in list order, so that the draw reads memory front to back.
#pragma once

#include "path2d/geometry.h"
#include "services/canvas.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class CShape;
class PixelRaster;

// Figures in view pixels, as a shape's canvas calls gave them.
class ShapeDrawing {
public:
    enum class Kind : std::uint8_t { Polyline, Polygon, Rectangle };
    struct Figure {
        std::uint32_t first = 0; // into the points; a rectangle has two: top left, size
        std::uint32_t count = 0;
        ArgbColor pen = 0;
        ArgbColor fill = 0;      // rectangles: 0 for none
        Kind kind = Kind::Polyline;
    };

    // Records the shape's own drawing at g_DrawScale (reads the model only).
    // Unusable when the shape draws something figures cannot stand for
    // (bitmaps, wide or translucent pens).
    void Record(const CShape& shape);
    bool Usable() const { return usable_; }
    // The pixels touched, in view pixels (empty when nothing is drawn).
    const QRect& Box() const { return box_; }
    std::span<const Figure> Figures() const { return figures_; }
    std::span<const qm::PointF> Points() const { return points_; }
    void Draw(PixelRaster& raster) const;

    // Filled by the recording canvas.
    void AddFigure(std::span<const qm::PointF> points, Kind kind, ArgbColor pen, ArgbColor fill = 0);

private:
    std::vector<qm::PointF> points_;
    std::vector<Figure> figures_;
    QRect box_;
    bool usable_ = false;
};

class OutlineCache {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Whether the cache can stand for the shape's drawing: a plain vector
    // shape, shown, without leads.
    static bool Holds(const CShape& shape);

    // Starts a round at a scale (mm per pixel); another scale than the last
    // drops every drawing.
    void BeginRound(double mmPerPixel);
    // The shape's place in this round (GUI thread, list order).
    std::uint32_t Find(const CShape& shape);
    // Records the drawings found stale, on up to `threads` threads.
    void EndRound(int threads);
    // The drawing at a place of the last round, valid until Tidy; null
    // figures when the shape must draw itself.
    struct Stored {
        const ShapeDrawing::Figure* figures;
        std::uint32_t figureCount;
        QRect box;
    };
    Stored At(std::uint32_t place) const;
    // Draws stored figures (any thread).
    void Draw(const Stored& stored, PixelRaster& raster) const;
    // Drops what the last round no longer uses.
    void Tidy();

    // Outside a round (GUI thread): draws the shape from its drawing at this
    // scale, made now when it has none or a stale one; false when it must
    // draw itself.
    bool DrawShape(const CShape& shape, double mmPerPixel, PixelRaster& raster);

    // Where the shape list's nodes were in the last round, so that the next
    // can fetch them from memory ahead of the walk (a hint only).
    const std::vector<const void*>& ListNodes() const { return listNodes_; }
    void SetListNodes(std::vector<const void*> nodes) { listNodes_ = std::move(nodes); }

    std::size_t Size() const { return entries_.size(); }
    // Memory held, roughly, in bytes.
    std::size_t Bytes() const;

private:
    struct Key {
        std::uint64_t stamp = 0;
        qm::COLORREF color = 0;
        int selected = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        const CShape* shape = nullptr;
        Key key;
        QRect box;
        std::uint32_t firstFigure = 0;
        std::uint32_t figureCount = 0;
        bool usable = false;
    };
    static Key KeyOf(const CShape& shape);
    // The last round's place of the shape, or kNone.
    std::uint32_t Lookup(const CShape& shape);
    void DrawEntry(const Entry& entry, PixelRaster& raster) const;
    // Copies the figures in the order of their boxes' tops, by bands of
    // rows, each band in list order: a bin of rows then reads them front to
    // back.
    void Compact();

    double scale_ = 0.0;
    std::vector<Entry> entries_;          // the last round, in its order
    std::vector<ShapeDrawing::Figure> figures_;
    std::vector<qm::PointF> points_;
    std::size_t liveFigures_ = 0;
    std::size_t storedSinceCompact_ = 0;
    // During a round.
    std::vector<Entry> next_;
    std::vector<std::uint32_t> stale_;    // places in next_
    std::size_t cursor_ = 0;
    std::unordered_map<const CShape*, std::uint32_t> index_; // into entries_, made on demand
    bool indexed_ = false;
    std::vector<const void*> listNodes_;
};
