#include "view/scene_renderer.h"

#include "groups/select_shape.h"
#include "services/array_copy_preview.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "view/qt_canvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

void DrawTable(QPainter& p, const ViewGeometry& g, const QRect& clip)
{
    const double s = g.PixelsPerMm();
    const int L = Round(g.originX), B = Round(g.originY);
    const int R = Round(g.originX + g.tablePixelsX * g.zoom), T = Round(g.originY - g.tablePixelsY * g.zoom);
    const TableGrid grid = ComputeTableGrid(s);
    const QPen gridPen(kGridColour, 0);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);
    p.drawText(QRect(0, B + 2, L - 2, 50), Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    int line = 0;
    for (int y = grid.stepMm; g.tableHeight >= grid.stepMm && y <= g.tableHeight; y += grid.stepMm) {
        ++line;
        const int py = Round(B - y * s);
        p.setPen(gridPen);
        DashedLine(p, {L, py}, {R, py}, clip);
        if (line % grid.labelEvery == 0) {
            p.setPen(Qt::black);
            p.drawText(QRect(0, py - 10, L - 2, 20), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(static_cast<int>(y * 0.1)));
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
            p.drawText(QRect(px - 100, B + 2, 200, 50), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(static_cast<int>(x * 0.1)));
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

// The drawing; culled by the shapes' cached bounds unless copies are shown.
void DrawShapes(QPainter& p, const ViewGeometry& g, const SceneInputs& in, const qm::RectF& box, BitmapCache& bitmaps,
                const QRectF& visible)
{
    const CShapeList& shapes = *in.shapes;
    const int cx = in.array.ArrayNumX, cy = in.array.ArrayNumY;
    const double pitchX = box.width + in.array.ArrayOffsetX, pitchY = box.height + in.array.ArrayOffsetY;
    QtCanvas canvas(p, bitmaps, visible);
    const bool preview = std::abs(g_ArrayCopyPreview.columns) > 1 || std::abs(g_ArrayCopyPreview.rows) > 1;
    if (cx > 1 || cy > 1 || preview) {
        shapes.DrawAll(canvas, in.boundsOnly, cx, pitchX, cy, pitchY);
        return;
    }
    const double scale = g.MmPerPixel();
    auto draw = [&](const CShape* shape) {
        const qm::RectF b = shape->GetBoundsF();
        if (!CullBox(b, scale).intersects(visible))
            return;
        if (b.width / scale < kPointSize && b.height / scale < kPointSize && shape->IsShown() != 0) {
            // Too small to show an outline: one pixel in its colour.
            const qm::COLORREF c = shape->IsSelected() != 0 ? qm::Rgb(255, 0, 0) : shape->GetColor();
            p.setPen(QColor(qm::GetRValue(c), qm::GetGValue(c), qm::GetBValue(c)));
            p.drawPoint(QPointF((b.x + b.width / 2) / scale, (b.y + b.height / 2) / scale));
            return;
        }
        if (in.boundsOnly != 0)
            shape->DrawLeadInOut(canvas);
        else
            shape->Draw(canvas, cx, pitchX, cy, pitchY);
    };
    if (in.candidates != nullptr) {
        for (const CShape* shape : *in.candidates)
            draw(shape);
        return;
    }
    for (const CShape* shape : shapes)
        draw(shape);
}

// Each band's shapes worth culling there, found in one pass over the list.
std::vector<std::vector<const CShape*>> BandCandidates(const CShapeList& shapes, const ViewGeometry& g,
                                                       const std::vector<QRect>& clips)
{
    std::vector<std::vector<const CShape*>> bands(clips.size());
    std::vector<QRectF> visible;
    for (const QRect& clip : clips)
        visible.push_back(VisibleRect(g, clip));
    const double scale = g.MmPerPixel();
    for (const CShape* shape : shapes) {
        const QRectF box = CullBox(shape->GetBoundsF(), scale);
        for (std::size_t i = 0; i < visible.size(); ++i)
            if (box.intersects(visible[i]))
                bands[i].push_back(shape);
    }
    return bands;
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
        DrawShapes(p, g, in, box, bitmaps, VisibleRect(g, clip));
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
    if (bands == 1 || in.shapes == nullptr) {
        QPainter p(&image);
        RenderScene(p, g, in, bitmaps, image.rect());
        bitmaps.Prune();
        return;
    }
    const int rows = (size.height() + bands - 1) / bands;
    std::vector<QRect> clips;
    for (int top = 0; top < size.height(); top += rows)
        clips.emplace_back(0, top, size.width(), std::min(rows, size.height() - top));
    // Filled here: the lazy bounds caches are not thread-safe.
    const std::vector<std::vector<const CShape*>> candidates = BandCandidates(*in.shapes, g, clips);
    SceneInputs bandInputs = in;
    bandInputs.shapesBox = in.shapes->GetBoundsF();
    std::vector<QImage> parts(clips.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        threads.emplace_back([&, i] {
            // A full-size image, unclipped: a clip would change where the
            // raster engine steps a slanted line, so bands would not match.
            QImage& part = parts[i];
            part = QImage(size, QImage::Format_RGB32);
            QPainter p(&part);
            SceneInputs mine = bandInputs;
            mine.candidates = &candidates[i];
            RenderScene(p, g, mine, bitmaps, clips[i], false);
        });
    }
    for (std::thread& t : threads)
        t.join();
    QPainter p(&image);
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (!parts[i].isNull())
            p.drawImage(clips[i].topLeft(), parts[i], clips[i]);
}

SceneScale::SceneScale(const ViewGeometry& geometry) : saved_(g_DrawScale) { g_DrawScale = geometry.MmPerPixel(); }

SceneScale::~SceneScale() { g_DrawScale = saved_; }
