// The drawing objects' canvas over a QPainter, for pictures drawn outside
// the view (outlines only).
#pragma once

#include "services/canvas.h"

#include <cstddef>
#include <functional>

class QPainter;

namespace qm::ui {

class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter, std::function<bool()> stop = {})
        : painter_(painter), stop_(std::move(stop))
    {
    }

    void DrawPath(const qm::Path& path, const CanvasPen& pen) override;
    void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) override;
    void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill = 0) override;

    // True once stop() said so; it is asked after about every 256 points.
    // A stopped canvas draws nothing more.
    bool Stopped(std::size_t work = 1);

private:
    void UsePen(const CanvasPen& pen);
    QPainter& painter_;
    std::function<bool()> stop_;
    std::size_t work_ = 0;
    bool stopped_ = false;
};

} // namespace qm::ui
