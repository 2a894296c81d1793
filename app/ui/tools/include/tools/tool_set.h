// ToolSet: one object per tool id, the shared drag state, and the
// current-tool switch. The view owns one; tests make a fresh one each.
#pragma once

#include "tools/view_tool.h"

#include <array>
#include <functional>
#include <memory>

namespace tools {

class ToolSet {
public:
    explicit ToolSet(ToolDialogs* dialogs = nullptr);
    ~ToolSet();
    ToolSet(const ToolSet&) = delete;
    ToolSet& operator=(const ToolSet&) = delete;

    // Null outside 0 to TOOL_COUNT - 1 and for ids without a tool yet.
    CViewTool* FindViewTool(int id) const;
    // The events target of each id: the set's own tool unless replaced
    // (tests record with their own). Null outside 0 to TOOL_COUNT - 1.
    ToolEvents* Slot(int id) const;
    void SetSlot(int id, ToolEvents* tool);
    ToolContext& Context() { return context_; }
    const ToolShared& Shared() const { return context_.shared; }
    void SetDialogs(ToolDialogs* dialogs) { context_.dialogs = dialogs; }

    int CurrentId() const { return current_; }
    // Deactivates the current slot once, releases the capture, clears the
    // feedback, then makes `id` current and tells the listener. A call from
    // inside the deactivation (a dialog's close path) only changes the id.
    void SetCurrentTool(ToolHost& host, int id);
    void SetCurrentListener(std::function<void(int)> listener) { listener_ = std::move(listener); }

private:
    ToolContext context_;
    std::array<std::unique_ptr<CViewTool>, TOOL_COUNT> tools_;
    std::array<ToolEvents*, TOOL_COUNT> slots_{};
    int current_ = TOOL_PICK;
    bool switching_ = false;
    std::function<void(int)> listener_;
};

} // namespace tools
