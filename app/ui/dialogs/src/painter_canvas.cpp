#include "painter_canvas_p.h"

#include <QPainter>
#include <QPainterPath>

namespace qm::ui {
namespace {

QColor FromArgb(ArgbColor c)
{
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
                  static_cast<int>((c >> 24) & 0xFF));
}

} // namespace

void PainterCanvas::UsePen(const CanvasPen& pen)
{
    QPen qpen(FromArgb(pen.color));
    qpen.setWidthF(pen.width <= 1.0f ? 0.0 : pen.width);
    painter_.setPen(qpen);
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::DrawPath(const qm::Path& path, const CanvasPen& pen)
{
    const auto points = path.Points();
    const auto types = path.Types();
    QPainterPath outline;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p(points[i].x, points[i].y);
        const std::uint8_t kind = qm::PointKind(types[i]);
        if (kind == qm::kPointStart) {
            outline.moveTo(p);
        } else if (kind == qm::kPointBezier && i + 2 < points.size()) {
            outline.cubicTo(p, QPointF(points[i + 1].x, points[i + 1].y), QPointF(points[i + 2].x, points[i + 2].y));
            i += 2;
        } else {
            outline.lineTo(p);
        }
        if (qm::ClosesFigure(types[i]))
            outline.closeSubpath();
    }
    UsePen(pen);
    painter_.drawPath(outline);
}

void PainterCanvas::DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen)
{
    UsePen(pen);
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void PainterCanvas::DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill)
{
    const QRectF r(rect.x, rect.y, rect.width, rect.height);
    if (fill != 0)
        painter_.fillRect(r, FromArgb(fill));
    UsePen(pen);
    painter_.drawRect(r);
}

} // namespace qm::ui
