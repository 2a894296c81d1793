/*
 * Gives the view tools a common drag: a press captures and stores the point, moves update the last
 * one, and deactivation cancels the drag, falls back to the pick tool and repaints.
 */
#include "tools/view_tool.h"

namespace tools {

void CViewTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    host.setCapture();
    shared().down = p;
    shared().last = p;
}

void CViewTool::onMouseMove(ToolHost& /*host*/, Mods /*mods*/, ViewPoint& p) { shared().last = p; }

void CViewTool::CancelDrag(ToolHost& host)
{
    if (host.hasCapture())
        host.releaseCapture();
    host.clearFeedback();
}

void CViewTool::deactivate(ToolHost& host)
{
    CancelDrag(host);
    shared().dragMode = ToolShared::DRAG_NONE;
    // Keeps the pick tool from asking for itself.
    if (host.currentToolId() != TOOL_PICK)
        host.setCurrentTool(TOOL_PICK);
    host.invalidateAll();
}

} // namespace tools
