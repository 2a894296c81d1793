/*
 * Builds the feedback outlines shown while a selection is dragged, leaving the shapes themselves
 * untouched. Capture takes a flattened copy of the selected paths in drawing units, and Stretched
 * and Rotated then map that copy through Mapped into view pixels. Each preview therefore starts
 * from the captured state and not from the previous preview, so rounding does not build up.
 * MoveOutline needs no capture and shifts the selection's current bounds.
 */
#include "tools/outline_preview.h"

#include "groups/select_shape.h"
#include "shape/shape.h"
#include "shape/shape_geometry.h"

#include <cmath>

namespace tools {

Feedback MoveOutline(int dx, int dy)
{
    const RectI b = g_Selection->GetChildren().GetBounds();
    FeedbackFigure f;
    f.kind = FeedbackFigure::Kind::Rectangle;
    f.pen = FeedbackPen::SolidSky;
    // The rectangle is given by two opposite corners, both shifted by the same drag.
    f.points = {{b.x + dx, b.y + dy}, {b.x + dx + b.width, b.y + dy + b.height}};
    return {{f}};
}

int StretchCodeOf(int handleCode)
{
    switch (handleCode) {
    case SELECT_HANDLE_TOP_LEFT: return HANDLE_TOP_LEFT;
    case SELECT_HANDLE_TOP: return HANDLE_TOP;
    case SELECT_HANDLE_TOP_RIGHT: return HANDLE_TOP_RIGHT;
    case SELECT_HANDLE_RIGHT: return HANDLE_RIGHT;
    case SELECT_HANDLE_BOTTOM_RIGHT: return HANDLE_BOTTOM_RIGHT;
    case SELECT_HANDLE_BOTTOM: return HANDLE_BOTTOM;
    case SELECT_HANDLE_BOTTOM_LEFT: return HANDLE_BOTTOM_LEFT;
    case SELECT_HANDLE_LEFT: return HANDLE_LEFT;
    case SELECT_HANDLE_CENTER: return HANDLE_MOVE;
    // A code without a case is treated as the top left handle, so callers should rule out
    // SELECT_HANDLE_NONE beforehand.
    default: return HANDLE_TOP_LEFT;
    }
}

void SelectionOutline::Clear()
{
    figures_.clear();
    bounds_ = {};
}

void SelectionOutline::Capture(double scale, double flatness)
{
    Clear();
    scale_ = scale;
    bounds_ = g_Selection->GetBoundsF();
    for (const CShape* shape : g_Selection->GetChildren()) {
        qm::Path flat = shape->GetPath();
        // Flatness comes in pixels and is converted to drawing units: 0.1 pixel at scale 2.0 gives
        // a tolerance of 0.2.
        flat.Flatten(static_cast<float>(flatness * scale));
        // Read after Flatten, because the spans below index into the flattened points.
        const auto points = flat.Points();
        for (const qm::FigureSpan& span : flat.Figures()) {
            Figure figure;
            figure.closed = span.closed;
            figure.points.assign(points.begin() + static_cast<std::ptrdiff_t>(span.first),
                                 points.begin() + static_cast<std::ptrdiff_t>(span.first + span.count));
            figures_.push_back(std::move(figure));
        }
    }
}

// The map works in drawing units; its result is divided by the scale stored by Capture and
// truncated to pixels. With nothing captured the loop is skipped and the feedback is empty.
template <typename Map>
Feedback SelectionOutline::Mapped(Map map) const
{
    Feedback feedback;
    feedback.figures.reserve(figures_.size());
    for (const Figure& figure : figures_) {
        FeedbackFigure f;
        f.kind = figure.closed ? FeedbackFigure::Kind::ClosedPolyline : FeedbackFigure::Kind::Polyline;
        f.pen = FeedbackPen::SolidSky;
        f.points.reserve(figure.points.size());
        for (const qm::PointF& p : figure.points) {
            const qm::PointF m = map(p);
            f.points.push_back({static_cast<int>(m.x / scale_), static_cast<int>(m.y / scale_)});
        }
        feedback.figures.push_back(std::move(f));
    }
    return feedback;
}

Feedback SelectionOutline::Stretched(int handleCode, int dx, int dy) const
{
    const int code = StretchCodeOf(handleCode);
    const double mx = dx * scale_;
    const double my = dy * scale_;
    return Mapped([&](qm::PointF p) {
        qm::PointF mapped = p;
        qm::RectF newRect{};
        int newHandle = 0;
        // The new rectangle and handle are required outputs but are not used for a preview.
        StretchPointByHandle(bounds_, code, mx, my, p, &mapped, &newRect, &newHandle);
        return mapped;
    });
}

Feedback SelectionOutline::Rotated(ViewPoint a, ViewPoint b) const
{
    const double cx = bounds_.x + bounds_.width / 2.0;
    const double cy = bounds_.y + bounds_.height / 2.0;
    // The turn is the angle of b minus the angle of a, seen from the centre of the bounds. With
    // the centre at (0,0), a at (10,0) and b at (0,10) it is 90 degrees, and the point (10,0) maps
    // to (0,10).
    const double turn = std::atan2(b.y * scale_ - cy, b.x * scale_ - cx) - std::atan2(a.y * scale_ - cy, a.x * scale_ - cx);
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    return Mapped([&](qm::PointF p) {
        const double x = p.x - cx;
        const double y = p.y - cy;
        return qm::PointF{static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)};
    });
}

} // namespace tools
