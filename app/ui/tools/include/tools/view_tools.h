// The pan, zoom-in and rotate drag tools.
#pragma once

#include "tools/outline_preview.h"
#include "tools/view_tool.h"

namespace tools {

// Shifts the view by the drag vector.
class CPanTool : public CViewTool {
public:
    explicit CPanTool(ToolContext& context) : CViewTool(TOOL_PAN, context) {}
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::OpenHand); }
};

// Doubles the zoom about the middle of the dragged box.
class CZoomInTool : public CViewTool {
public:
    explicit CZoomInTool(ToolContext& context) : CViewTool(TOOL_ZOOM_IN, context) {}
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::ZoomIn); }
};

// Turns the selection about its centre by the angle of the drag as seen
// from that centre; one undo step at button-up.
class CRotateTool : public CViewTool {
public:
    explicit CRotateTool(ToolContext& context) : CViewTool(TOOL_ROTATE, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::Rotate); }
    void deactivate(ToolHost& host) override;

private:
    // Takes p as the first direction unless it lies within a pixel of the
    // centre, where it has no direction.
    bool TakeFirstDirection(ViewPoint p, double scale);

    SelectionOutline outline_;
    bool haveDirection_ = false;
};

} // namespace tools
