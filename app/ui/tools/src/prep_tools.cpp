/*
 * Three tools that act on single clicks or a selection band. One inserts a node at the clicked
 * place of a closed shape and selects the shape, one builds a selection and keeps a dialog in step
 * with it, and one stores the clicked point in g_UserOrigin. The dialog service may be absent, so
 * it is tested before use. On deactivation the last two take down their dialogs before the base
 * class runs.
 */
#include "tools/prep_tools.h"

#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"

#include <cmath>
#include <memory>

namespace tools {
namespace {

// Added on each side after conversion to client coordinates, so it does not vary with the drawing
// scale.
constexpr int kStartPointMargin = 10;

// Rounds to three decimals, with halves going away from zero: 1.2346 becomes 1.235.
double ToThousandths(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

void CDefineCutRouteTool::onMouseMove(ToolHost& host, Mods /*mods*/, ViewPoint& p)
{
    // Open shapes leave the cursor alone, matching the press below, which inserts nodes in closed
    // shapes only.
    if (CShape* shape = OutlineShapeAt(p); shape != nullptr && shape->IsClosed() != 0)
        host.setCursor(CursorId::PlainCross);
}

void CDefineCutRouteTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    CShape* shape = OutlineShapeAt(p);
    if (shape == nullptr)
        return;
    if (shape->IsClosed() != 0) {
        // Recorded before the change, and only when the start point can move.
        std::unique_ptr<CShape> probe(shape->Clone());
        // The insertion is tried on a clone first, so a click that cannot insert a node leaves
        // neither an undo entry nor a changed shape.
        if (probe->InsertNodeAt(p.x, p.y) != 0) {
            CShapeList changed;
            changed.AddTail(shape);
            g_UndoHistory.RecordListKeepOrigin(&changed, UNDO_CHANGED);
            changed.RemoveAll();
            const RectI before = shape->GetBounds();
            shape->InsertNodeAt(p.x, p.y);
            const ClientPoint tl = host.viewToClient({before.x, before.y});
            const ClientPoint br = host.viewToClient({before.x + before.width, before.y + before.height});
            host.invalidateClient({tl.x - kStartPointMargin, tl.y - kStartPointMargin, br.x + kStartPointMargin,
                                   br.y + kStartPointMargin});
        }
    }
    // Open shapes arrive here too: they get no node but still become the sole selection. The old
    // selection is invalidated while its bounds can still be read.
    InvalidateSelectionArea(host);
    g_Selection->RemoveAllChildren();
    g_Selection->Select(shape);
    // A shape with a valid lead gets a full repaint in place of one limited to the selection
    // bounds.
    if (shape->Lead().Valid == 1)
        host.invalidateAll();
    else
        InvalidateSelectionArea(host);
}

void CSetOrdersTool::Sync()
{
    if (dialogs() != nullptr)
        dialogs()->syncSetOrdersDialog();
}

void CSetOrdersTool::onLButtonDown(ToolHost& host, Mods mods, ViewPoint p)
{
    CViewTool::onLButtonDown(host, mods, p);
    shared().dragMode = ToolShared::DRAG_NONE;
    // Shift or ctrl keeps the current selection, so the band or click on release adds to it or
    // toggles a shape.
    if (!mods.shift && !mods.ctrl) {
        InvalidateSelectionArea(host);
        g_Selection->RemoveAllChildren();
    }
    shared().dragMode = ToolShared::DRAG_SELECT;
    shared().last = p;
}

void CSetOrdersTool::onMouseMove(ToolHost& host, Mods /*mods*/, ViewPoint& p)
{
    if (host.hasCapture() && shared().dragMode == ToolShared::DRAG_SELECT) {
        host.setCursor(CursorId::Arrow);
        host.setFeedback({{BandFigure(shared().down, p)}});
    }
    shared().last = p;
}

void CSetOrdersTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (host.hasCapture() && shared().dragMode == ToolShared::DRAG_SELECT) {
        host.clearFeedback();
        SelectByBandOrClick(shared().down, p);
        InvalidateSelectionArea(host);
        host.releaseCapture();
    }
    // Runs even when no band was active, so the dialog is refreshed after every release.
    Sync();
}

void CSetOrdersTool::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    if (key != Key::Esc)
        return;
    CancelDrag(host);
    shared().dragMode = ToolShared::DRAG_NONE;
    host.invalidateAll();
    // Esc works in two steps: with shapes selected it clears them and stays in this tool, and with
    // nothing selected it switches to the pick tool.
    if (g_Selection->IsEmpty()) {
        host.selectPickTool();
        return;
    }
    g_Selection->RemoveAllChildren();
    Sync();
}

void CSetOrdersTool::deactivate(ToolHost& host)
{
    if (dialogs() != nullptr)
        dialogs()->closeSetOrdersDialog();
    CViewTool::deactivate(host);
}

void CSetKnifeOriginTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    shared().dragMode = ToolShared::DRAG_NONE;
    const double s = host.drawScale();
    // Pixels are scaled to drawing units and then rounded: pixel 333 at scale 0.0254 gives 8.4582
    // and is stored as 8.458. The dialog receives the same rounded values that are stored.
    const double x = ToThousandths(p.x * s);
    const double y = ToThousandths(p.y * s);
    g_UserOrigin.UserOriginSet = 1;
    g_UserOrigin.UserOriginX = x;
    g_UserOrigin.UserOriginY = y;
    if (dialogs() != nullptr)
        dialogs()->showHeadPosition(x, y);
    host.invalidateAll();
}

void CSetKnifeOriginTool::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    if (key != Key::Esc)
        return;
    // This handler does not touch g_UserOrigin, so an origin set by an earlier click is kept.
    host.invalidateAll();
    host.selectPickTool();
}

void CSetKnifeOriginTool::deactivate(ToolHost& host)
{
    if (dialogs() != nullptr)
        dialogs()->deleteHeadPosDialog();
    CViewTool::deactivate(host);
}

} // namespace tools
