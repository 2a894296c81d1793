/*
 * Turns a drag into a rectangle, an ellipse or a dot. The press starts an empty shared().dragRect,
 * tracked moves replace it, and the release reads that rectangle instead of its own point.
 * AddNewShape is the last step: it puts the shape in the drawing, selects it alone and records it
 * for undo. Tracking needs the capture, so EndDrag may only run after the rectangle has been used.
 */
#include "tools/draw_tools.h"

#include "groups/select_shape.h"
#include "shape/shape.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"

#include <algorithm>
#include <cstdlib>

namespace tools {
namespace {

constexpr double kDotPixels = 0.001;

ClientRect Normalised(ViewPoint a, ViewPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Ctrl: the shorter side wins, towards the side the corner lies on.
ViewPoint Squared(ViewPoint down, ViewPoint c)
{
    // From (10, 10) to (50, 30) the sides are 40 and 20, so x is cut back to 30; towards (-30, 30)
    // it becomes -10.
    const int dx = std::abs(c.x - down.x), dy = std::abs(c.y - down.y);
    if (dx > dy)
        c.x = c.x > down.x ? down.x + dy : down.x - dy;
    else if (dy > dx)
        c.y = c.y > down.y ? down.y + dx : down.y - dx;
    return c;
}

// View pixels become millimetres: at s = 0.5, left 10 and right 30 give x 5 and width 10.
qm::RectF DeviceRect(const ClientRect& r, double s)
{
    return {static_cast<float>(r.left * s), static_cast<float>(r.top * s), static_cast<float>((r.right - r.left) * s),
            static_cast<float>((r.bottom - r.top) * s)};
}

} // namespace

void AddNewShape(ToolHost& host, CShape* shape)
{
    // The old selection is repainted while it still has bounds; the second call covers the new
    // shape.
    InvalidateSelectionArea(host);
    g_Selection->RemoveAllChildren();
    g_ShapeList->AddTail(shape);
    g_Selection->Select(shape);
    InvalidateSelectionArea(host);
    g_UndoHistory.RecordShape(shape, UNDO_ADDED);
}

void CDragShapeTool::onLButtonDown(ToolHost& host, Mods mods, ViewPoint p)
{
    CViewTool::onLButtonDown(host, mods, p);
    shared().dragMode = ToolShared::DRAG_FIGURE;
    // Stays empty until a move, so a plain click adds no rectangle or ellipse but does add a dot.
    shared().dragRect = {p.x, p.y, p.x, p.y};
}

bool CDragShapeTool::Tracking(const ToolHost& host) const
{
    return host.hasCapture() && shared().dragMode == ToolShared::DRAG_FIGURE;
}

void CDragShapeTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    if (Tracking(host)) {
        ViewPoint c = p;
        if (id() != TOOL_DOT && mods.ctrl)
            c = Squared(shared().down, c);
        const ClientRect r = Normalised(shared().down, c);
        // A dot has no preview, yet its rectangle is still tracked, so that leaving the pressed
        // pixel shows at the release.
        if (id() != TOOL_DOT) {
            FeedbackFigure f;
            f.kind = id() == TOOL_ELLIPSE ? FeedbackFigure::Kind::Ellipse : FeedbackFigure::Kind::Rectangle;
            f.pen = FeedbackPen::SolidBlack;
            f.points = {{r.left, r.top}, {r.right, r.bottom}};
            host.setFeedback({{f}});
        }
        shared().dragRect = r;
    }
    shared().last = p;
}

void CDragShapeTool::EndDrag(ToolHost& host)
{
    host.clearFeedback();
    if (host.hasCapture())
        host.releaseCapture();
}

void CRectangleTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/)
{
    const ClientRect& r = shared().dragRect;
    if (Tracking(host) && r.right != r.left && r.bottom != r.top) {
        const qm::RectF box = DeviceRect(r, host.drawScale());
        qm::Path path;
        if (id() == TOOL_ELLIPSE)
            path.AddEllipse(box.x, box.y, box.width, box.height);
        else
            path.AddRectangle(box);
        AddNewShape(host, new CShape(path));
    }
    EndDrag(host);
}

void CDotTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/)
{
    const ClientRect& r = shared().dragRect;
    // The reverse of the rectangle's test: the dot is made only if the last tracked point is the
    // pressed one.
    if (Tracking(host) && r.right == r.left && r.bottom == r.top) {
        const double s = host.drawScale();
        // The side is a thousandth of a pixel, so its length depends on the zoom: s = 0.1 gives
        // 0.0001 mm.
        const auto side = static_cast<float>(kDotPixels * s);
        qm::Path path;
        path.AddRectangle({static_cast<float>(r.left * s), static_cast<float>(r.top * s), side, side});
        AddNewShape(host, new CShape(path));
    }
    EndDrag(host);
}

} // namespace tools
