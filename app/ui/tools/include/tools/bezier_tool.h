// CBezierTool: an open path of cubic curves, node by node. A click places
// a node; dragging before the release pulls its handles out, mirrored
// through the anchor; each pair of nodes appends one curve to the tool's
// own figure. Right click, Esc, Enter or a tool change finish the figure,
// which then joins the drawing selected alone as one undo step.
#pragma once

#include "path2d/geometry.h"
#include "tools/figure_tool.h"

#include <array>
#include <memory>
#include <optional>

class CShape;

namespace tools {

class CBezierTool : public CFigureTool {
public:
    explicit CBezierTool(ToolContext& context);
    ~CBezierTool() override;

    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods) override;
    // Cancels a press and finishes the figure; the current tool stays.
    void deactivate(ToolHost& host) override;
    void onRButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;

    bool Active() const { return active_; }
    bool Pressed() const { return pressed_; }
    int Count() const { return count_; }
    const std::array<qm::PointF, 6>& Points() const { return p_; }

private:
    void Finish(ToolHost& host);
    void CancelPress(ToolHost& host);
    // The newest node's out-handle at the pointer, its in-handle mirrored.
    void PullHandles(ViewPoint p, double scale);
    void AppendPair(ToolHost& host);
    Feedback Preview(double scale) const;

    std::array<qm::PointF, 6> p_{};
    int count_ = 0;
    bool active_ = false;
    bool pressed_ = false;     // the button is down on the newest node
    bool pairPending_ = false; // a completed pair whose curve is not appended yet
    ViewPoint pressAt_{};      // the pointer at the press
    std::optional<qm::PointF> snap_;
};

} // namespace tools
