/*
 * Owns the tool objects and finds the one that handles events for a tool id. Slots are plain
 * pointers that start at the owned tools and can be pointed elsewhere, while FindViewTool keeps
 * returning the owned one. A tool change deactivates the old tool, clears what is left of its
 * capture and feedback, and then reports the new id.
 */
#include "tools/tool_set.h"

#include "tools/bezier_tool.h"
#include "tools/draw_tools.h"
#include "tools/edit_node_tool.h"
#include "tools/line_tool.h"
#include "tools/pick_tool.h"
#include "tools/snip_tool.h"
#include "tools/prep_tools.h"
#include "tools/text_tool.h"
#include "tools/view_tools.h"

namespace tools {

ToolSet::ToolSet(ToolDialogs* dialogs)
{
    context_.dialogs = dialogs;
    tools_[TOOL_PICK] = std::make_unique<CPickTool>(context_);
    tools_[TOOL_LINE] = std::make_unique<CLineTool>(TOOL_LINE, context_);
    tools_[TOOL_RECTANGLE] = std::make_unique<CRectangleTool>(TOOL_RECTANGLE, context_);
    tools_[TOOL_ELLIPSE] = std::make_unique<CRectangleTool>(TOOL_ELLIPSE, context_);
    tools_[TOOL_POLYLINE] = std::make_unique<CLineTool>(TOOL_POLYLINE, context_);
    tools_[TOOL_BEZIER] = std::make_unique<CBezierTool>(context_);
    tools_[TOOL_EDIT_NODE] = std::make_unique<CEditNodeTool>(context_);
    tools_[TOOL_SNIP] = std::make_unique<CSnipTool>(context_);
    tools_[TOOL_DOT] = std::make_unique<CDotTool>(context_);
    tools_[TOOL_ROTATE] = std::make_unique<CRotateTool>(context_);
    tools_[TOOL_PAN] = std::make_unique<CPanTool>(context_);
    tools_[TOOL_DEFINE_CUT_ROUTE] = std::make_unique<CDefineCutRouteTool>(context_);
    tools_[TOOL_ZOOM_IN] = std::make_unique<CZoomInTool>(context_);
    tools_[TOOL_SET_ORDERS] = std::make_unique<CSetOrdersTool>(context_);
    tools_[TOOL_SET_KNIFE_ORIGIN] = std::make_unique<CSetKnifeOriginTool>(context_);
    tools_[TOOL_TEXT] = std::make_unique<CTextTool>(context_);
    // Runs after the tools are made, since the slots copy their addresses.
    for (std::size_t id = 0; id < slots_.size(); ++id)
        slots_[id] = tools_[id].get();
}

ToolSet::~ToolSet() = default;

CViewTool* ToolSet::FindViewTool(int id) const
{
    return id >= 0 && id < TOOL_COUNT ? tools_[static_cast<std::size_t>(id)].get() : nullptr;
}

ToolEvents* ToolSet::Slot(int id) const
{
    return id >= 0 && id < TOOL_COUNT ? slots_[static_cast<std::size_t>(id)] : nullptr;
}

void ToolSet::SetSlot(int id, ToolEvents* tool)
{
    // An id outside 0 to TOOL_COUNT - 1 is ignored. The slot takes no ownership, so the tool must
    // outlive its use here.
    if (id >= 0 && id < TOOL_COUNT)
        slots_[static_cast<std::size_t>(id)] = tool;
}

void ToolSet::SetCurrentTool(ToolHost& host, int id)
{
    // deactivate() may itself ask for a tool change. That nested call just stores its id, which
    // the outer call then overwrites, so the listener hears of one change and not two.
    if (switching_) {
        current_ = id;
        return;
    }
    switching_ = true;
    if (ToolEvents* tool = Slot(current_))
        tool->deactivate(host);
    else
        host.invalidateAll();
    switching_ = false;
    if (host.hasCapture())
        host.releaseCapture();
    host.clearFeedback();
    current_ = id;
    if (listener_)
        listener_(id);
}

} // namespace tools
