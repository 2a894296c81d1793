/*
 * Three drag tools built on the shared press point: pan scrolls the origin by the drag, zoom-in
 * zooms by two about the middle of the dragged band, and rotate turns the selection about the
 * centre of its bounds. Feedback follows the pointer while the capture is held, and the release
 * does the work. Rotation compares two directions from the centre, so it waits until the pointer
 * is far enough away to have one.
 */
#include "tools/view_tools.h"

#include "groups/select_shape.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"

#include <cmath>

namespace tools {
namespace {

constexpr double kZoomInFactor = 2.0;
constexpr double kRotateFlatness = 0.25; // pixels

} // namespace

void CPanTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    if (host.hasCapture())
        host.setFeedback({{LineFigure(shared().down, p)}});
    CViewTool::onMouseMove(host, mods, p);
}

void CPanTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    host.releaseCapture();
    host.clearFeedback();
    if (p != shared().down)
        host.scrollOrigin(p.x - shared().down.x, p.y - shared().down.y);
    host.invalidateAll();
}

void CZoomInTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    if (host.hasCapture())
        host.setFeedback({{BandFigure(shared().down, p)}});
    CViewTool::onMouseMove(host, mods, p);
}

void CZoomInTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    host.releaseCapture();
    host.clearFeedback();
    // Converted first, since zoomAndCentre takes client points. A plain click gives a equal to b
    // and centres on that point.
    const ClientPoint a = host.viewToClient(p);
    const ClientPoint b = host.viewToClient(shared().down);
    host.zoomAndCentre(kZoomInFactor, {(a.x + b.x) / 2, (a.y + b.y) / 2});
}

void CRotateTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    outline_.Clear();
    if (!g_Selection->IsEmpty()) {
        host.setCapture();
        outline_.Capture(host.drawScale(), kRotateFlatness);
    }
    shared().down = p;
    shared().last = p;
    haveDirection_ = TakeFirstDirection(p, host.drawScale());
}

bool CRotateTool::TakeFirstDirection(ViewPoint p, double scale)
{
    if (g_Selection->IsEmpty())
        return false;
    const qm::RectF b = g_Selection->GetBoundsF();
    // At a scale of 0.5, bounds from 0 to 100 put the centre at 50 / 0.5 = 100 pixels.
    const double dx = p.x - (b.x + b.width / 2.0) / scale;
    const double dy = p.y - (b.y + b.height / 2.0) / scale;
    if (std::hypot(dx, dy) < 1.0)
        return false;
    // The drag's start moves to the first usable point, so after a press on the centre the turn is
    // measured from where the pointer left it.
    shared().down = p;
    return true;
}

void CRotateTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    if (host.hasCapture()) {
        if (!haveDirection_)
            haveDirection_ = TakeFirstDirection(p, host.drawScale());
        if (haveDirection_)
            host.setFeedback(outline_.Rotated(shared().down, p));
    }
    CViewTool::onMouseMove(host, mods, p);
}

void CRotateTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    host.clearFeedback();
    InvalidateSelectionArea(host);
    if (haveDirection_ && p != shared().down) {
        const qm::RectF b = g_Selection->GetBoundsF();
        const double s = host.drawScale();
        // Recorded before the turn, so that undo has the old geometry.
        g_UndoHistory.RecordList(&g_Selection->GetChildren(), UNDO_CHANGED);
        g_Selection->RotateByPoints(b.x + b.width / 2.0f, b.y + b.height / 2.0f, static_cast<float>(shared().down.x * s),
                                    static_cast<float>(shared().down.y * s), static_cast<float>(p.x * s),
                                    static_cast<float>(p.y * s));
        // The call above covered the old area, this one covers the turned shapes.
        InvalidateSelectionArea(host);
    }
    outline_.Clear();
    haveDirection_ = false;
    host.releaseCapture();
}

void CRotateTool::deactivate(ToolHost& host)
{
    outline_.Clear();
    haveDirection_ = false;
    CViewTool::deactivate(host);
}

} // namespace tools
