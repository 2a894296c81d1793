/*
 * Default handling of mouse, cursor and keys for the tools: a left press captures the mouse until
 * the release, the cursor follows the current tool id, and Esc goes back to the pick tool.
 */
#include "view/tool_seam.h"

namespace tools {

void ToolEvents::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/) { host.setCapture(); }

void ToolEvents::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/) { host.releaseCapture(); }

void ToolEvents::onSetCursor(ToolHost& host) { host.setCursor(DefaultToolCursor(host.currentToolId())); }

void ToolEvents::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    // Esc does nothing while the pick tool is current, which avoids a repaint.
    if (key == Key::Esc && host.currentToolId() != TOOL_PICK) {
        host.invalidateAll();
        host.selectPickTool();
    }
}

void ToolEvents::deactivate(ToolHost& host) { host.invalidateAll(); }

CursorId DefaultToolCursor(int toolId)
{
    switch (toolId) {
    case TOOL_RECTANGLE: return CursorId::CrossRectangle;
    case TOOL_ELLIPSE: return CursorId::CrossEllipse;
    case TOOL_TEXT: return CursorId::CrossLetter;
    default: return CursorId::ThinCross;
    }
}

} // namespace tools
