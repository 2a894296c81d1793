/*
 * Draws paths, lines and rectangles on a QPainter and can give up midway. Each drawing method
 * first asks Stopped(), which counts work and only now and then calls the stop function. Once that
 * has said yes, later calls draw nothing, so the picture stays partly drawn.
 */
#include "painter_canvas_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace qm::ui {
namespace {

// Alpha is in the top byte but comes last in QColor: 0x80FF0000 gives red 255 with alpha 128.
QColor FromArgb(ArgbColor c)
{
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
                  static_cast<int>((c >> 24) & 0xFF));
}

} // namespace

// Without a stop function this stays false. Work adds up across calls: 200 and then 100 make 300,
// which passes 256, so the function is asked and the count restarts at 0, not 44. A yes is kept,
// and the function is not asked again.
bool PainterCanvas::Stopped(std::size_t work)
{
    constexpr std::size_t kWorkBetweenAsks = 256;
    if (stopped_ || !stop_)
        return stopped_;
    work_ += work;
    if (work_ < kWorkBetweenAsks)
        return false;
    work_ = 0;
    stopped_ = stop_();
    return stopped_;
}

void PainterCanvas::UsePen(const CanvasPen& pen)
{
    QPen qpen(FromArgb(pen.color));
    // Width 0 is Qt's cosmetic pen, one device pixel at any scale. Widths 0.5 and 1.0 both become
    // that, while 1.5 stays.
    qpen.setWidthF(pen.width <= 1.0f ? 0.0 : pen.width);
    painter_.setPen(qpen);
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::DrawPath(const qm::Path& path, const CanvasPen& pen)
{
    if (Stopped())
        return;
    const auto points = path.Points();
    const auto types = path.Types();
    UsePen(pen);
    // Straight figures go as polylines, points under half a pixel apart
    // merged; figures with curves go through a painter path.
    QPolygonF line;
    QPainterPath curves;
    bool hasCurves = false;
    auto flush = [&](bool closed) {
        if (closed && line.size() > 1)
            line << line.front();
        if (line.size() > 1)
            painter_.drawPolyline(line);
        line.clear();
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Asked for each point, so one long path can also be abandoned.
        if (Stopped())
            return;
        const QPointF p(points[i].x, points[i].y);
        // A curve needs three points; a curve point with fewer left falls through to the last
        // branch and is joined by a straight line.
        const std::uint8_t kind = qm::PointKind(types[i]);
        if (kind == qm::kPointStart) {
            flush(false);
            curves.moveTo(p);
            line << p;
        } else if (kind == qm::kPointBezier && i + 2 < points.size()) {
            hasCurves = true;
            curves.cubicTo(p, QPointF(points[i + 1].x, points[i + 1].y), QPointF(points[i + 2].x, points[i + 2].y));
            line << QPointF(points[i + 2].x, points[i + 2].y);
            // Two control points and the end point are used up together; the loop adds the third
            // step, so a curve at 4 continues at 7.
            i += 2;
        } else {
            curves.lineTo(p);
            // The distance runs from the last point kept, so small steps add up: x values 0, 0.3
            // and 0.6 keep 0 and 0.6. With nothing kept yet, (1, 1) makes the point pass the test.
            const QPointF d = line.isEmpty() ? QPointF(1, 1) : p - line.back();
            if (std::abs(d.x()) >= 0.5 || std::abs(d.y()) >= 0.5)
                line << p;
        }
        if (qm::ClosesFigure(types[i])) {
            curves.closeSubpath();
            flush(true);
        }
    }
    if (hasCurves) {
        painter_.drawPath(curves);
        return;
    }
    flush(false);
}

void PainterCanvas::DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen)
{
    if (Stopped())
        return;
    UsePen(pen);
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void PainterCanvas::DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill)
{
    if (Stopped())
        return;
    const QRectF r(rect.x, rect.y, rect.width, rect.height);
    // A fill of 0 means none. Filling comes first so that the outline stays on top.
    if (fill != 0)
        painter_.fillRect(r, FromArgb(fill));
    UsePen(pen);
    painter_.drawRect(r);
}

} // namespace qm::ui
