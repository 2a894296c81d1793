/*
 * Base for tools that build a figure: it shows the tool's own cursor when one is set, and paints
 * the lead-in and lead-out of the figure in progress.
 */
#include "tools/figure_tool.h"

#include "shape/shape.h"

namespace tools {

CFigureTool::CFigureTool(int id, ToolContext& context) : CViewTool(id, context) {}
CFigureTool::~CFigureTool() = default;

void CFigureTool::onSetCursor(ToolHost& host)
{
    if (cursor_)
        host.setCursor(*cursor_);
    else
        CViewTool::onSetCursor(host);
}

void CFigureTool::onDraw(ToolHost& /*host*/, Canvas& canvas)
{
    if (figure_)
        figure_->DrawLeadInOut(canvas);
}

} // namespace tools
