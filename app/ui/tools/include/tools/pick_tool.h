// CPickTool: click and band selection, moving the selection by its centre
// handle and stretching it by the other handles. Each drag that changes
// the drawing is one undo step, recorded at button-up.
#pragma once

#include "tools/outline_preview.h"
#include "tools/view_tool.h"

namespace tools {

// The cursor of a selection handle code.
CursorId HandleCursorId(int handleCode);

class CPickTool : public CViewTool {
public:
    explicit CPickTool(ToolContext& context) : CViewTool(TOOL_PICK, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::Arrow); }
    void deactivate(ToolHost& host) override;

private:
    ViewPoint Constrained(ViewPoint p, Mods mods) const;
    void EndSelect(ToolHost& host, ViewPoint p);
    void EndStretch(ToolHost& host, ViewPoint p);
    void EndMove(ToolHost& host, ViewPoint p, Mods mods);

    SelectionOutline outline_;
};

} // namespace tools
