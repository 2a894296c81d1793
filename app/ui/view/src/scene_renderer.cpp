#include "view/scene_renderer.h"

#include "groups/select_shape.h"
#include "services/array_copy_preview.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "view/outline_cache.h"
#include "view/pixel_raster.h"
#include "view/qt_canvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QColor kGridColour(201, 201, 201);
constexpr double kPointSize = 2.0; // pixels: smaller shapes draw as a point
const QColor kDatumColour(0, 0, 255);

int Round(double v) { return static_cast<int>(std::lround(v)); }

// A dashed grid line, dash by dash from its start, so that every band of a
// banded render draws the same pixels (a dashed pen restarts its pattern
// where a clip cuts the line).
void DashedLine(QPainter& p, QPoint from, QPoint to, const QRect& clip)
{
    constexpr int kOn = 18, kOff = 6;
    const bool horizontal = from.y() == to.y();
    const int a = horizontal ? from.x() : from.y(), b = horizontal ? to.x() : to.y();
    const int lo = horizontal ? clip.left() : clip.top(), hi = horizontal ? clip.right() : clip.bottom();
    if ((horizontal ? from.y() < clip.top() || from.y() > clip.bottom() : from.x() < clip.left() || from.x() > clip.right()))
        return;
    const int first = std::max(0, (lo - a) / (kOn + kOff) - 1);
    for (int start = a + first * (kOn + kOff); start <= b && start <= hi; start += kOn + kOff) {
        const int end = std::min(start + kOn - 1, b);
        if (end < lo)
            continue;
        if (horizontal)
            p.drawLine(start, from.y(), end, from.y());
        else
            p.drawLine(from.x(), start, from.x(), end);
    }
}

// A grid label, unless it lies well away from the clip.
void DrawLabel(QPainter& p, const QRect& box, int flags, const QString& text, const QRect& clip)
{
    constexpr int kSlack = 16; // glyphs may reach past their box
    if (box.adjusted(-kSlack, -kSlack, kSlack, kSlack).intersects(clip))
        p.drawText(box, flags, text);
}

void DrawTable(QPainter& p, const ViewGeometry& g, const QRect& clip)
{
    const double s = g.PixelsPerMm();
    const int L = Round(g.originX), B = Round(g.originY);
    const int R = Round(g.originX + g.tablePixelsX * g.zoom), T = Round(g.originY - g.tablePixelsY * g.zoom);
    const TableGrid grid = ComputeTableGrid(s);
    const QPen gridPen(kGridColour, 0);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);
    DrawLabel(p, QRect(0, B + 2, L - 2, 50), Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"), clip);
    int line = 0;
    for (int y = grid.stepMm; g.tableHeight >= grid.stepMm && y <= g.tableHeight; y += grid.stepMm) {
        ++line;
        const int py = Round(B - y * s);
        p.setPen(gridPen);
        DashedLine(p, {L, py}, {R, py}, clip);
        if (line % grid.labelEvery == 0) {
            p.setPen(Qt::black);
            DrawLabel(p, QRect(0, py - 10, L - 2, 20), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(static_cast<int>(y * 0.1)), clip);
        }
    }
    line = 0;
    for (int x = grid.stepMm; g.tableWidth >= grid.stepMm && x <= g.tableWidth; x += grid.stepMm) {
        ++line;
        const int px = Round(L + x * s);
        p.setPen(gridPen);
        DashedLine(p, {px, T}, {px, B}, clip);
        if (line % grid.labelEvery == 0) {
            p.setPen(Qt::black);
            DrawLabel(p, QRect(px - 100, B + 2, 200, 50), Qt::AlignHCenter | Qt::AlignTop,
                      QString::number(static_cast<int>(x * 0.1)), clip);
        }
    }
    QPen frame(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(frame);
    const QPoint corners[] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T - 1}};
    p.drawPolyline(corners, 5);
}

// A shape's bounds in view pixels, grown by the marks and pens drawn around
// the outline.
QRectF CullBox(const qm::RectF& b, double scale)
{
    const double margin = 12.0;
    return {b.x / scale - margin, b.y / scale - margin, b.width / scale + 2 * margin, b.height / scale + 2 * margin};
}

// The clip in the painter's space once moved to the view origin.
QRectF VisibleRect(const ViewGeometry& g, const QRect& clip)
{
    return QRectF(clip.translated(-Round(g.originX), -Round(g.originY)));
}

// Whether the array copies are drawn (the whole list, uncached).
bool DrawsCopies(const SceneInputs& in)
{
    return in.array.ArrayNumX > 1 || in.array.ArrayNumY > 1 || std::abs(g_ArrayCopyPreview.columns) > 1 ||
           std::abs(g_ArrayCopyPreview.rows) > 1;
}

// Whether the shape is too small at this scale to show an outline.
bool DrawnAsPoint(const CShape& shape, const qm::RectF& b, double scale)
{
    return b.width / scale < kPointSize && b.height / scale < kPointSize && shape.IsShown() != 0;
}

// The image under the painter when its pixels can be written straight.
QImage* RasterImage(QPainter& p)
{
    QPaintDevice* device = p.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    return PixelRaster::Accepts(*image) ? image : nullptr;
}

// The drawing; culled by the shapes' cached bounds unless copies are shown.
// Shapes with a recorded drawing are drawn into the image's pixels.
void DrawShapes(QPainter& p, const ViewGeometry& g, const SceneInputs& in, const qm::RectF& box, BitmapCache& bitmaps,
                const QRect& clip)
{
    const CShapeList& shapes = *in.shapes;
    const int cx = in.array.ArrayNumX, cy = in.array.ArrayNumY;
    const double pitchX = box.width + in.array.ArrayOffsetX, pitchY = box.height + in.array.ArrayOffsetY;
    const QRectF visible = VisibleRect(g, clip);
    QtCanvas canvas(p, bitmaps, visible);
    if (DrawsCopies(in)) {
        shapes.DrawAll(canvas, in.boundsOnly, cx, pitchX, cy, pitchY);
        return;
    }
    QImage* image = RasterImage(p);
    const QPoint origin(Round(g.originX), Round(g.originY));
    const double scale = g.MmPerPixel();
    auto draw = [&](const CShape* shape, const OutlineCache::Stored* drawing, PixelRaster* raster) {
        if (drawing != nullptr && drawing->figures != nullptr && raster != nullptr) {
            in.outlines->Draw(*drawing, *raster); // culled by the drawing's own box
            return;
        }
        const qm::RectF b = shape->GetBoundsF();
        if (!CullBox(b, scale).intersects(visible))
            return;
        if (DrawnAsPoint(*shape, b, scale)) {
            // Too small to show an outline: one pixel in its colour.
            const qm::COLORREF c = shape->IsSelected() != 0 ? qm::Rgb(255, 0, 0) : shape->GetColor();
            const QPointF at((b.x + b.width / 2) / scale, (b.y + b.height / 2) / scale);
            if (raster != nullptr) {
                raster->Point({static_cast<float>(at.x()), static_cast<float>(at.y())},
                              qRgb(qm::GetRValue(c), qm::GetGValue(c), qm::GetBValue(c)));
                return;
            }
            p.setPen(QColor(qm::GetRValue(c), qm::GetGValue(c), qm::GetBValue(c)));
            p.drawPoint(at);
            return;
        }
        if (!in.bins && raster != nullptr && in.outlines != nullptr && OutlineCache::Holds(*shape) &&
            in.outlines->DrawShape(*shape, scale, *raster))
            return;
        if (in.boundsOnly != 0)
            shape->DrawLeadInOut(canvas);
        else
            shape->Draw(canvas, cx, pitchX, cy, pitchY);
    };
    if (in.bins) {
        // Bin by bin, each drawn into its own rows.
        for (const SceneInputs::Bin& bin : *in.bins) {
            std::optional<PixelRaster> raster;
            if (image != nullptr)
                raster.emplace(*image, origin, bin.rows.intersected(clip));
            for (const SceneInputs::Candidate& c : bin.shapes)
                draw(c.shape, &c.drawing, raster ? &*raster : nullptr);
        }
        return;
    }
    std::optional<PixelRaster> raster;
    if (image != nullptr && in.outlines != nullptr)
        raster.emplace(*image, origin, clip);
    for (const CShape* shape : shapes)
        draw(shape, nullptr, raster ? &*raster : nullptr);
}

// Asks for an object's memory ahead of its use.
void Prefetch(const void* object, std::size_t bytes)
{
    const auto* at = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(at + offset);
}

// The list's shapes in an array. The list's nodes lie where the last walk
// found them unless the list changed: those are fetched ahead of the walk.
std::vector<const CShape*> ListShapes(const CShapeList& shapes, std::vector<const void*>* lastNodes)
{
    constexpr std::size_t kAhead = 12;
    std::vector<const CShape*> list;
    list.reserve(shapes.GetCount());
    std::vector<const void*> nodes;
    if (lastNodes != nullptr)
        nodes.reserve(shapes.GetCount());
    for (POSITION at = shapes.GetHeadPosition(); at != nullptr;) {
        if (lastNodes != nullptr) {
            if (nodes.size() + kAhead < lastNodes->size())
                Prefetch((*lastNodes)[nodes.size() + kAhead], 2 * sizeof(void*));
            nodes.push_back(at);
        }
        list.push_back(CShapeList::GetNext(at));
    }
    if (lastNodes != nullptr)
        *lastNodes = std::move(nodes);
    return list;
}

// The shapes worth culling in the client, found in one pass over the list,
// with their places in a round of `outlines` (stale drawings recorded at its
// end, on `threads` threads), and the shapes' union bounds as the list
// gives them.
struct FoundShapes {
    struct Shape {
        const CShape* shape;
        std::uint32_t place;
        int top, bottom; // client rows the cull box reaches
        bool point;
    };
    std::vector<Shape> shapes;
    qm::RectF box;
};

FoundShapes FindShapes(const CShapeList& shapes, const ViewGeometry& g, OutlineCache* outlines, int threads)
{
    FoundShapes found;
    const double scale = g.MmPerPixel();
    const double ox = Round(g.originX), oy = Round(g.originY);
    const int width = g.clientWidth, height = g.clientHeight;
    if (outlines != nullptr)
        outlines->BeginRound(scale);
    std::vector<const void*> nodes;
    if (outlines != nullptr)
        nodes = outlines->ListNodes();
    const std::vector<const CShape*> list = ListShapes(shapes, outlines != nullptr ? &nodes : nullptr);
    if (outlines != nullptr)
        outlines->SetListNodes(std::move(nodes));
    found.shapes.reserve(list.size());
    constexpr std::size_t kAhead = 12;
    bool first = true;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t at = 0; at < list.size(); ++at) {
        if (at + kAhead < list.size())
            Prefetch(list[at + kAhead], sizeof(CShape));
        const CShape* shape = list[at];
        const qm::RectF b = shape->GetBoundsF();
        // The union as the list forms it.
        if (first) {
            left = b.x, top = b.y, right = b.x + b.width, bottom = b.y + b.height;
            first = false;
        } else {
            left = std::min(left, b.x);
            top = std::min(top, b.y);
            right = std::max(right, b.x + b.width);
            bottom = std::max(bottom, b.y + b.height);
        }
        // The rows the cull box reaches (client pixels), a pixel of slack.
        const QRectF box = CullBox(b, scale);
        const double y0 = box.top() + oy - 1, y1 = box.bottom() + oy + 1;
        if (!(box.right() + ox + 1 >= 0 && box.left() + ox - 1 < width && y1 >= 0 && y0 < height))
            continue;
        const bool point = DrawnAsPoint(*shape, b, scale);
        std::uint32_t place = OutlineCache::kNone;
        if (outlines != nullptr && !point && OutlineCache::Holds(*shape))
            place = outlines->Find(*shape);
        found.shapes.push_back({shape, place, std::clamp(static_cast<int>(std::floor(y0)), 0, height - 1),
                                std::clamp(static_cast<int>(std::floor(y1)), 0, height - 1), point});
    }
    found.box = {left, top, right - left, bottom - top};
    if (outlines != nullptr)
        outlines->EndRound(threads);
    return found;
}

// The shapes found, with their drawings, into bins of `binRows` rows.
std::vector<SceneInputs::Bin> BinShapes(const FoundShapes& found, const OutlineCache* outlines, int binRows,
                                        const QSize& client)
{
    std::vector<SceneInputs::Bin> bins;
    for (int top = 0; top < client.height(); top += binRows)
        bins.push_back({QRect(0, top, client.width(), std::min(binRows, client.height() - top)), {}});
    for (const FoundShapes::Shape& s : found.shapes) {
        const OutlineCache::Stored drawing =
            s.place != OutlineCache::kNone ? outlines->At(s.place) : OutlineCache::Stored{nullptr, 0, {}};
        for (int i = s.top / binRows; i <= s.bottom / binRows; ++i)
            bins[static_cast<std::size_t>(i)].shapes.push_back({s.shape, s.point, drawing});
    }
    return bins;
}

// Whether every shape found draws into pixels (a drawing or a point).
bool PixelsOnly(const FoundShapes& found, const OutlineCache* outlines)
{
    return outlines != nullptr && std::all_of(found.shapes.begin(), found.shapes.end(), [&](const auto& s) {
               return s.point || (s.place != OutlineCache::kNone && outlines->At(s.place).figures != nullptr);
           });
}

void DrawHandles(QPainter& p, const CSelectShape& selection, bool invert)
{
    const auto rects = selection.GetHandleRects();
    p.save();
    if (invert)
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int i = 0; i < 8; ++i) {
        const RectI& r = rects[static_cast<std::size_t>(i)];
        p.fillRect(QRect(r.x, r.y, r.width, r.height), Qt::black);
    }
    p.restore();
    const RectI& c = rects[8];
    const int mx = c.x + c.width / 2, my = c.y + c.height / 2;
    p.setPen(QPen(kDatumColour, 2));
    p.drawLine(mx - 4, my - 4, mx + 4, my + 4);
    p.drawLine(mx - 4, my + 4, mx + 4, my - 4);
}

void DrawDatum(QPainter& p, const qm::PointF& mm, double scale)
{
    const QPointF at(mm.x / scale, mm.y / scale);
    p.setPen(kDatumColour);
    p.setBrush(kDatumColour);
    p.drawEllipse(at, 3.0, 3.0);
    p.setBrush(Qt::NoBrush);
}

} // namespace

SceneInputs CurrentSceneInputs(bool shapesShown)
{
    SceneInputs in;
    in.shapes = g_ShapeList;
    in.selection = g_Selection;
    in.shapesShown = shapesShown;
    in.boundsOnly = g_SoftConfig.IfShowArrayBound;
    in.array = g_ArrayParam;
    in.laserHeadPos = g_ProjectParams.LaserHeadPos;
    in.userOrigin = g_UserOrigin;
    return in;
}

qm::RectF ArrayOutputBox(const qm::RectF& d, const ArrayParamBlock& array)
{
    const double nx = std::max(0, array.ArrayNumX - 1), ny = std::max(0, array.ArrayNumY - 1);
    const double mx = (d.width + array.ArrayOffsetX) * nx, my = -(d.height + array.ArrayOffsetY) * ny;
    const double left = std::min<double>(d.x, d.x + mx), top = std::min<double>(d.y, d.y + my);
    const double right = std::max<double>(d.x + d.width, d.x + d.width + mx);
    const double bottom = std::max<double>(d.y + d.height, d.y + d.height + my);
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
            static_cast<float>(bottom - top)};
}

qm::PointF DatumMarkerPoint(const qm::RectF& b, int pos, const UserOriginBlock& origin)
{
    if (origin.UserOriginSet != 0)
        return {static_cast<float>(origin.UserOriginX), static_cast<float>(origin.UserOriginY)};
    const float l = b.x, t = b.y, r = b.x + b.width, btm = b.y + b.height;
    const float mx = b.x + b.width / 2, my = b.y + b.height / 2;
    switch (pos) {
    case 0: return {l, t};
    case 1: return {mx, t};
    case 2: return {r, t};
    case 3: return {r, my};
    case 4: return {r, btm};
    case 5: return {mx, btm};
    case 6: return {l, btm};
    case 7: return {l, my};
    default: return {mx, my};
    }
}

void RenderScene(QPainter& p, const ViewGeometry& g, const SceneInputs& in, BitmapCache& bitmaps, const QRect& clip,
                 bool clipPainter)
{
    p.save();
    if (clipPainter)
        p.setClipRect(clip);
    p.fillRect(clip, kViewBackground);
    if (!g.Usable()) {
        p.restore();
        return;
    }
    DrawTable(p, g, clip);
    const int ox = Round(g.originX), oy = Round(g.originY);
    p.translate(ox, oy);
    if (in.shapes != nullptr && !in.shapes->IsEmpty() && in.shapesShown) {
        const qm::RectF box = in.shapesBox ? *in.shapesBox : in.shapes->GetBoundsF();
        DrawShapes(p, g, in, box, bitmaps, clip);
        DrawDatum(p, DatumMarkerPoint(ArrayOutputBox(box, in.array), in.laserHeadPos, in.userOrigin), g.MmPerPixel());
        if (in.selection != nullptr && !in.selection->IsEmpty())
            DrawHandles(p, *in.selection, in.invertHandles);
    }
    p.restore();
}

void RenderSceneImage(QImage& image, const ViewGeometry& g, const SceneInputs& in, BitmapCache& bitmaps, int bands)
{
    const QSize size(g.clientWidth, g.clientHeight);
    if (image.size() != size || image.format() != QImage::Format_RGB32)
        image = QImage(size, QImage::Format_RGB32);
    if (image.isNull())
        return;
    const SceneScale scale(g);
    bands = std::clamp(bands, 1, std::max(1, size.height() / 32));
    if (in.shapes == nullptr) {
        QPainter p(&image);
        RenderScene(p, g, in, bitmaps, image.rect());
        return;
    }
    // Each band takes whole bins. When every shape draws into pixels, the
    // bins are few rows, so that a bin stays in the processor's cache while
    // it is drawn; else a band is one bin, so that one pass over it keeps
    // the list's order between the shapes drawn by the painter and those
    // drawn into pixels.
    constexpr int kBinRows = 48;
    OutlineCache* outlines = DrawsCopies(in) ? nullptr : in.outlines;
    const FoundShapes found = FindShapes(*in.shapes, g, outlines, bands);
    const int binCount = (size.height() + kBinRows - 1) / kBinRows;
    bands = std::min(bands, binCount);
    const int binsPerBand = (binCount + bands - 1) / bands;
    const bool fine = PixelsOnly(found, outlines);
    const std::vector<SceneInputs::Bin> bins =
        BinShapes(found, outlines, fine ? kBinRows : kBinRows * binsPerBand, size);
    struct Band {
        QRect clip;
        std::span<const SceneInputs::Bin> bins;
    };
    std::vector<Band> parts;
    const std::size_t perBand = fine ? static_cast<std::size_t>(binsPerBand) : 1;
    for (std::size_t from = 0; from < bins.size(); from += perBand) {
        const auto taken = std::span(bins).subspan(from, std::min(perBand, bins.size() - from));
        parts.push_back({taken.front().rows | taken.back().rows, taken});
    }
    SceneInputs bandInputs = in;
    bandInputs.shapesBox = found.box;
    if (parts.size() == 1) {
        QPainter p(&image);
        bandInputs.bins = parts[0].bins;
        RenderScene(p, g, bandInputs, bitmaps, image.rect());
    } else {
        std::vector<QImage> images(parts.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            threads.emplace_back([&, i] {
                // A full-size image, unclipped: a clip would change where the
                // raster engine steps a slanted line, so bands would not match.
                QImage& part = images[i];
                part = QImage(size, QImage::Format_RGB32);
                QPainter p(&part);
                SceneInputs mine = bandInputs;
                mine.bins = parts[i].bins;
                RenderScene(p, g, mine, bitmaps, parts[i].clip, false);
            });
        }
        for (std::thread& t : threads)
            t.join();
        QPainter p(&image);
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!images[i].isNull())
                p.drawImage(parts[i].clip.topLeft(), images[i], parts[i].clip);
    }
    bitmaps.Prune();
    if (in.outlines != nullptr)
        in.outlines->Tidy();
}

SceneScale::SceneScale(const ViewGeometry& geometry) : saved_(g_DrawScale) { g_DrawScale = geometry.MmPerPixel(); }

SceneScale::~SceneScale() { g_DrawScale = saved_; }
