// Tools that prepare the drawing for the machine: the cut start point,
// the cut order (with the set-orders dialog) and the user origin (with the
// head-position dialog).
#pragma once

#include "tools/view_tool.h"

class CShape;

namespace tools {

// A click on a closed outline makes the clicked point its cut start.
class CDefineCutRouteTool : public CViewTool {
public:
    explicit CDefineCutRouteTool(ToolContext& context) : CViewTool(TOOL_DEFINE_CUT_ROUTE, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::Arrow); }
};

// Click and band selection while the set-orders dialog is open.
class CSetOrdersTool : public CViewTool {
public:
    explicit CSetOrdersTool(ToolContext& context) : CViewTool(TOOL_SET_ORDERS, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::Arrow); }
    void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods) override;
    void deactivate(ToolHost& host) override;

private:
    void Sync();
};

// A click sets the user origin and shows it in the head-position dialog.
class CSetKnifeOriginTool : public CViewTool {
public:
    explicit CSetKnifeOriginTool(ToolContext& context) : CViewTool(TOOL_SET_KNIFE_ORIGIN, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(CursorId::PlainCross); }
    void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods) override;
    void deactivate(ToolHost& host) override;
};

} // namespace tools
