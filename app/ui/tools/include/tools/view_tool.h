// CViewTool: the base of every mouse tool, with the default behaviour of
// the slots a tool does not override.
#pragma once

#include "tools/tool_context.h"

namespace tools {

class CViewTool : public ToolEvents {
public:
    CViewTool(int id, ToolContext& context) : id_(id), context_(context) {}
    int id() const override { return id_; }

    // Captures the mouse; the down and last points become p.
    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    // Cancels a drag, drops the drag mode, makes Pick the current id and
    // redraws.
    void deactivate(ToolHost& host) override;

protected:
    ToolShared& shared() { return context_.shared; }
    const ToolShared& shared() const { return context_.shared; }
    ToolDialogs* dialogs() const { return context_.dialogs; }
    // Ends a drag in progress: releases the capture and clears the feedback.
    static void CancelDrag(ToolHost& host);

private:
    int id_;
    ToolContext& context_;
};

} // namespace tools
