/*
 * Selects, moves and stretches shapes with the mouse. The press chooses a drag mode from what lies
 * under the pointer, moves only show feedback for that mode, and the release applies the change to
 * g_Selection and ends the capture. The mode, the handle code and the press point travel between
 * these steps in shared(), while outline_ holds the stretch preview from press to release. Changes
 * to the shapes are recorded in g_UndoHistory before they are made.
 */
#include "tools/pick_tool.h"

#include "groups/select_shape.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"


namespace tools {
namespace {

constexpr double kStretchFlatness = 0.1; // pixels

// An edge handle stretches one axis only; a drag along the other changes nothing.
bool StretchMoves(int handleCode, int dx, int dy)
{
    switch (handleCode) {
    case SELECT_HANDLE_TOP:
    case SELECT_HANDLE_BOTTOM: return dy != 0;
    case SELECT_HANDLE_LEFT:
    case SELECT_HANDLE_RIGHT: return dx != 0;
    // Corner handles and the centre react to both axes, so a drag along either one counts.
    default: return dx != 0 || dy != 0;
    }
}

} // namespace

CursorId HandleCursorId(int handleCode)
{
    switch (CSelectShape::GetHandleCursor(handleCode)) {
    case HandleCursor::Move: return CursorId::Move;
    case HandleCursor::SizeNorthSouth: return CursorId::SizeNS;
    case HandleCursor::SizeNorthEastSouthWest: return CursorId::SizeNESW;
    case HandleCursor::SizeWestEast: return CursorId::SizeWE;
    case HandleCursor::SizeNorthWestSouthEast: return CursorId::SizeNWSE;
    }
    // Reached for a cursor value without a case above.
    return CursorId::Arrow;
}

void CPickTool::onLButtonDown(ToolHost& host, Mods mods, ViewPoint p)
{
    CViewTool::onLButtonDown(host, mods, p);
    shared().dragMode = ToolShared::DRAG_NONE;
    outline_.Clear();
    const int code = g_Selection->HitHandle(p.x, p.y);
    if (code != SELECT_HANDLE_NONE) {
        shared().dragMode = code == SELECT_HANDLE_CENTER ? ToolShared::DRAG_MOVE : ToolShared::DRAG_STRETCH;
        shared().handleCode = code;
        host.setCursor(HandleCursorId(code));
        // Captured once per drag, since the selection stays unchanged until release and later
        // moves only remap this copy.
        if (shared().dragMode == ToolShared::DRAG_STRETCH)
            outline_.Capture(host.drawScale(), kStretchFlatness);
    } else {
        if (!mods.shift && !mods.ctrl) {
            // Must come before the selection is emptied, because InvalidateSelectionArea does
            // nothing for an empty selection and the old handles would stay on screen.
            InvalidateSelectionArea(host);
            g_Selection->RemoveAllChildren();
        }
        shared().dragMode = ToolShared::DRAG_SELECT;
    }
    shared().last = p;
}

// Shift fixes x and leaves a vertical move, ctrl fixes y, and shift wins when both are held. From
// down (10,10), the point (25,40) becomes (10,40) with shift and (25,10) with ctrl.
ViewPoint CPickTool::Constrained(ViewPoint p, Mods mods) const
{
    if (mods.shift)
        p.x = shared().down.x;
    else if (mods.ctrl)
        p.y = shared().down.y;
    return p;
}

void CPickTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    // Without capture this is plain hovering: over a handle the cursor changes and shared().last
    // is left as it was.
    if (!host.hasCapture()) {
        const int code = g_Selection->IsEmpty() ? SELECT_HANDLE_NONE : g_Selection->HitHandle(p.x, p.y);
        if (code != SELECT_HANDLE_NONE) {
            host.setCursor(HandleCursorId(code));
            return;
        }
        shared().last = p;
        return;
    }
    const ViewPoint down = shared().down;
    switch (shared().dragMode) {
    case ToolShared::DRAG_SELECT:
        host.setCursor(CursorId::Arrow);
        host.setFeedback({{BandFigure(down, p)}});
        shared().last = p;
        break;
    case ToolShared::DRAG_MOVE: {
        host.setCursor(HandleCursorId(shared().handleCode));
        const ViewPoint c = Constrained(p, mods);
        // The offset is measured from the press point and not from the last move, as the shapes
        // have not moved yet.
        host.setFeedback(MoveOutline(c.x - down.x, c.y - down.y));
        shared().last = c;
        break;
    }
    case ToolShared::DRAG_STRETCH:
        host.setCursor(HandleCursorId(shared().handleCode));
        host.setFeedback(outline_.Stretched(shared().handleCode, p.x - down.x, p.y - down.y));
        shared().last = p;
        break;
    default: shared().last = p; break;
    }
}

void CPickTool::EndSelect(ToolHost& host, ViewPoint p)
{
    // A shape that was already selected and is clicked again with shift or ctrl held leaves the
    // selection here.
    SelectByBandOrClick(shared().down, p);
    InvalidateSelectionArea(host);
}

void CPickTool::EndStretch(ToolHost& host, ViewPoint p)
{
    const int dx = p.x - shared().down.x;
    const int dy = p.y - shared().down.y;
    // Marks the area the shapes occupy now; the second call after Stretch marks where they end up.
    // Both are needed to erase the old picture and paint the new one.
    InvalidateSelectionArea(host);
    if (!StretchMoves(shared().handleCode, dx, dy))
        return;
    // Taken before the change, as Stretch measures the drag against the original bounds.
    const qm::RectF bounds = g_Selection->GetBoundsF();
    g_UndoHistory.RecordList(&g_Selection->GetChildren(), UNDO_CHANGED);
    qm::RectF newRect{};
    int newHandle = 0;
    const double s = host.drawScale();
    // Uses the same handle translation and pixel-to-drawing scaling as the preview, so that the
    // result follows the outline. A drag of 10 pixels at scale 0.5 stretches by 5 units.
    g_Selection->Stretch(bounds, StretchCodeOf(shared().handleCode), dx * s, dy * s, &newRect, &newHandle);
    InvalidateSelectionArea(host);
}

void CPickTool::EndMove(ToolHost& host, ViewPoint p, Mods mods)
{
    // The modifiers are those held at release, so letting go of shift just before the button gives
    // an unconstrained move.
    const ViewPoint target = Constrained(p, mods);
    const int dx = target.x - shared().down.x;
    const int dy = target.y - shared().down.y;
    InvalidateSelectionArea(host);
    // A press and release on the same point records no undo step.
    if (dx != 0 || dy != 0) {
        g_UndoHistory.RecordList(&g_Selection->GetChildren(), UNDO_CHANGED);
        const double s = host.drawScale();
        g_Selection->Offset(static_cast<float>(dx * s), static_cast<float>(dy * s));
    }
    host.invalidateAll();
}

void CPickTool::onLButtonUp(ToolHost& host, Mods mods, ViewPoint p)
{
    // A release without capture belongs to no drag of this tool, and shared().dragMode may be left
    // from an earlier one.
    if (!host.hasCapture())
        return;
    host.clearFeedback();
    switch (shared().dragMode) {
    case ToolShared::DRAG_SELECT: EndSelect(host, p); break;
    case ToolShared::DRAG_STRETCH: EndStretch(host, p); break;
    case ToolShared::DRAG_MOVE: EndMove(host, p, mods); break;
    default: break;
    }
    outline_.Clear();
    host.releaseCapture();
}

void CPickTool::deactivate(ToolHost& host)
{
    outline_.Clear();
    CViewTool::deactivate(host);
}

} // namespace tools
