// CLineTool: the line (one segment) and the polyline. The figure stays the
// tool's own, drawn by the tool, until it is finished: then it joins the
// drawing, selected alone, as one undo step. The capture is held from the
// first click until the figure ends.
#pragma once

#include "path2d/geometry.h"
#include "tools/figure_tool.h"

#include <memory>
#include <optional>

class CShape;

namespace tools {

class CLineTool : public CFigureTool {
public:
    enum class State { Idle, InFigure };

    // TOOL_LINE or TOOL_POLYLINE.
    CLineTool(int id, ToolContext& context);
    ~CLineTool() override;

    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonDblClk(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& /*host*/, Mods /*mods*/, ViewPoint /*p*/) override {}
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods) override;
    // Finishes the figure (or drops a degenerate one) before the switch.
    void deactivate(ToolHost& host) override;
    void onRButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;

    State GetState() const { return figure_ ? State::InFigure : State::Idle; }

private:
    // Horizontal or vertical from the last vertex.
    ViewPoint Constrained(ViewPoint p) const;
    // The snap search of a move at p; sets the snapped state.
    ViewPoint Snap(ToolHost& host, ViewPoint p);
    // Releases the capture and finishes or drops the figure.
    void EndFigure(ToolHost& host);
    void AddSegment(ToolHost& host, qm::PointF vertex, ViewPoint at);

    std::optional<qm::PointF> snap_; // the node found by the last move
    qm::PointF lastVertex_{};
};

} // namespace tools
