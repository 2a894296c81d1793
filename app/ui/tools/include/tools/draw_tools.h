// The tools that draw a new shape with one drag: the dot (a click without
// net movement), the rectangle and the ellipse (Ctrl keeps a square).
#pragma once

#include "tools/view_tool.h"

class CShape;

namespace tools {

// Puts a finished shape at the tail of the drawing, selected alone, and
// records it as added.
void AddNewShape(ToolHost& host, CShape* shape);

// The dot, rectangle and ellipse press and drag; the id decides the figure.
class CDragShapeTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;

protected:
    bool Tracking(const ToolHost& host) const;
    // Ends the gesture: clears the outline and releases the capture.
    static void EndDrag(ToolHost& host);
};

class CDotTool : public CDragShapeTool {
public:
    explicit CDotTool(ToolContext& context) : CDragShapeTool(TOOL_DOT, context) {}
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
};

// Rectangle (TOOL_RECTANGLE) and ellipse (TOOL_ELLIPSE).
class CRectangleTool : public CDragShapeTool {
public:
    CRectangleTool(int id, ToolContext& context) : CDragShapeTool(id, context) {}
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
};

} // namespace tools
