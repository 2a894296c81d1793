// CSnipTool: cuts a vector shape in two at a clicked point of its outline.
// The first click on a shape selects it; a click on the selected shape's
// outline replaces it by the pieces, all selected, as one undo step.
#pragma once

#include "tools/view_tool.h"

#include <memory>
#include <optional>
#include <vector>

class CShape;

namespace tools {

// The pieces of the shape cut at view point (x, y): the cut figure from the
// cut to its end, from its start to the cut, then the shape's other figures
// as one shape. Each keeps the shape's colour and groups. Empty when nothing
// is cut.
std::vector<std::unique_ptr<CShape>> SplitShapeAt(const CShape& shape, double scale, int x, int y);

class CSnipTool : public CViewTool {
public:
    explicit CSnipTool(ToolContext& context) : CViewTool(TOOL_SNIP, context) {}
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override { host.setCursor(cursor_.value_or(CursorId::Arrow)); }

private:
    void Cut(ToolHost& host, CShape* shape, ViewPoint p);

    std::optional<CursorId> cursor_;
};

} // namespace tools
