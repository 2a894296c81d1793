// The outline previews of a move, a stretch and a rotation as feedback.
// A stretch or rotation flattens the selection once, at button-down; each
// mouse move then only maps its points.
#pragma once

#include "path2d/geometry.h"
#include "view/tool_seam.h"

#include <vector>

namespace tools {

// The selection's integer bounds shifted by (dx, dy) view pixels.
Feedback MoveOutline(int dx, int dy);
// The stretch code of a selection handle code.
int StretchCodeOf(int handleCode);

class SelectionOutline {
public:
    // Flattens the selected shapes (device units) to `flatness` pixels at
    // `scale` millimetres per pixel.
    void Capture(double scale, double flatness);
    void Clear();
    bool IsEmpty() const { return figures_.empty(); }
    // One polyline per figure, as the stretch by (dx, dy) pixels maps it.
    Feedback Stretched(int handleCode, int dx, int dy) const;
    // One polyline per figure turned about the bounds' centre by the angle
    // from a to b.
    Feedback Rotated(ViewPoint a, ViewPoint b) const;

private:
    struct Figure {
        std::vector<qm::PointF> points; // millimetres
        bool closed = false;
    };
    template <typename Map>
    Feedback Mapped(Map map) const;

    std::vector<Figure> figures_;
    qm::RectF bounds_{};
    double scale_ = 1.0;
};

} // namespace tools
