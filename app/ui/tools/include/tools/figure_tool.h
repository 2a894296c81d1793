// The base of the tools that build a figure of their own before it joins
// the drawing (line, polyline, Bezier): the figure, which the tool draws,
// and the cursor its last mouse move chose.
#pragma once

#include "tools/view_tool.h"

#include <memory>
#include <optional>

class CShape;

namespace tools {

class CFigureTool : public CViewTool {
public:
    CFigureTool(int id, ToolContext& context);
    ~CFigureTool() override;

    // The chosen cursor; before the first move, the tool's own.
    void onSetCursor(ToolHost& host) override;
    void onDraw(ToolHost& host, Canvas& canvas) override;

    const CShape* Figure() const { return figure_.get(); }

protected:
    std::unique_ptr<CShape> figure_;
    std::optional<CursorId> cursor_;
};

} // namespace tools
