// The drawing objects' canvas over a QPainter, for pictures drawn outside
// the view (outlines only).
#pragma once

#include "services/canvas.h"

class QPainter;

namespace qm::ui {

class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter) : painter_(painter) {}

    void DrawPath(const qm::Path& path, const CanvasPen& pen) override;
    void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) override;
    void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill = 0) override;

private:
    void UsePen(const CanvasPen& pen);
    QPainter& painter_;
};

} // namespace qm::ui
