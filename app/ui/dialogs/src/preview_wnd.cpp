/*
 * Paints a finished picture inside a one-pixel frame, and renders such a picture from a shape list
 * onto a transparent image. RenderPreview uses no widget, so its image has to be handed to
 * SetPicture to be seen, and paintEvent shows it while the valid flag is set.
 */
#include "dialogs/preview_wnd.h"

#include "painter_canvas_p.h"
#include "preview/preview_fit.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <QPainter>

namespace qm::ui {

CPreviewWnd::CPreviewWnd(QWidget* parent) : QWidget(parent) {}

void CPreviewWnd::SetPicture(QImage picture)
{
    picture_ = std::move(picture);
    update();
}

void CPreviewWnd::SetValid(bool valid)
{
    valid_ = valid;
    update();
}

void CPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
    painter.drawLine(0, h - 1, 0, 0);
    // Without a valid picture the pane stays white with its frame.
    if (valid_ && !picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

QImage RenderPreview(const CShapeList& shapes, const RectF& bounds, QSize pane, const std::function<bool()>& stop)
{
    const PreviewFit fit = FitPreview(pane.width(), pane.height(), bounds);
    if (!fit.draw || shapes.IsEmpty())
        return {};
    QImage picture(pane, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(fit.originX, fit.originY);
    PainterCanvas canvas(painter, stop);
    for (POSITION p = shapes.GetHeadPosition(); p != nullptr;) {
        if (canvas.Stopped())
            return {};
        CShapeList::GetNext(p)->DrawPath(canvas, fit.scale);
    }
    // The check in the loop comes before a shape is drawn, so a stop during the last shape is
    // caught here.
    if (canvas.Stopped(0))
        return {};
    return picture;
}

} // namespace qm::ui
