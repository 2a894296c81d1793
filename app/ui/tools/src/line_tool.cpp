/*
 * Draws straight segments press by press: the first press starts a figure, a later press at
 * another point appends a segment, and EndFigure hands the result to AddNewShape. With TOOL_LINE
 * the figure ends after one segment; other ids continue until a double click, right press, Esc or
 * deactivation. The last vertex is kept twice, as shared().down in view pixels for feedback and as
 * lastVertex_ in drawing units for the path, so the two must be updated together.
 */
#include "tools/line_tool.h"

#include "shape/shape.h"
#include "tools/draw_tools.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tools {
namespace {

ViewPoint ViewOf(qm::PointF p, double scale)
{
    // The casts drop the fraction: 7.9 at scale 2.0 gives 3.95 and becomes pixel 3.
    return {static_cast<int>(p.x / scale), static_cast<int>(p.y / scale)};
}

// At least two distinct points.
bool HasExtent(const CShape& figure)
{
    const auto points = figure.GetPath().Points();
    // An empty path gives false, because the lambda that calls front() never runs on an empty
    // range.
    return std::any_of(points.begin(), points.end(), [&](qm::PointF p) { return !(p == points.front()); });
}

} // namespace

CLineTool::CLineTool(int id, ToolContext& context) : CFigureTool(id, context) {}
CLineTool::~CLineTool() = default;

// Keeps the axis with the larger travel from the last vertex, and a tie stays horizontal. From
// down (10,10), the point (14,30) has travelled 4 across and 20 down, so it becomes (10,30).
ViewPoint CLineTool::Constrained(ViewPoint p) const
{
    const ViewPoint down = shared().down;
    if (std::abs(p.y - down.y) > std::abs(p.x - down.x))
        p.x = down.x;
    else
        p.y = down.y;
    return p;
}

ViewPoint CLineTool::Snap(ToolHost& host, ViewPoint p)
{
    // Reset first, so that snap_ holds a node afterwards only if this call found one.
    snap_.reset();
    qm::PointF node{};
    const double s = host.drawScale();
    if (!FindSnapPointAll(figure_.get(), p.x, p.y, s, &node))
        return p;
    snap_ = node;
    return ViewOf(node, s);
}

void CLineTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    // The ctrl branch below does not call Snap, so a node from an earlier move would otherwise
    // survive here.
    snap_.reset();
    cursor_ = id() == TOOL_LINE ? CursorId::ThinCross : CursorId::CrossZigzag;
    ViewPoint at = p;
    if (host.hasCapture() && mods.ctrl) {
        at = Constrained(p);
    } else {
        at = Snap(host, p);
        if (snap_)
            cursor_ = CursorId::CrossSquare;
    }
    host.setCursor(*cursor_);
    if (host.hasCapture() && figure_)
        host.setFeedback({{LineFigure(shared().down, at)}});
    shared().last = at;
}

void CLineTool::onLButtonDown(ToolHost& host, Mods mods, ViewPoint p)
{
    const bool constrained = host.hasCapture() && mods.ctrl;
    ViewPoint at = constrained ? Constrained(p) : p;
    if (constrained)
        snap_.reset();
    else // also where no move was reported
        at = Snap(host, p);
    const double s = host.drawScale();
    // A snapped vertex uses the node's exact coordinates; going through the truncated view point
    // would leave a small gap between the segment and the node.
    const qm::PointF vertex = snap_ ? *snap_ : qm::PointF{static_cast<float>(at.x * s), static_cast<float>(at.y * s)};
    if (!host.hasCapture() || !figure_) {
        if (figure_) // left open when the capture was lost
            EndFigure(host);
        host.setCapture();
        shared().dragMode = ToolShared::DRAG_FIGURE;
        figure_ = std::make_unique<CShape>();
    } else if (at != shared().down) {
        // Must run while shared().down and lastVertex_ still describe the previous vertex, since
        // both serve as the start of the segment.
        AddSegment(host, vertex, at);
        if (id() == TOOL_LINE) {
            lastVertex_ = vertex;
            EndFigure(host);
            shared().down = shared().last = at;
            return;
        }
    }
    host.clearFeedback();
    lastVertex_ = vertex;
    shared().down = shared().last = at;
}

void CLineTool::AddSegment(ToolHost& host, qm::PointF vertex, ViewPoint at)
{
    qm::Path path = figure_->GetPath();
    path.AddLine(lastVertex_.x, lastVertex_.y, vertex.x, vertex.y);
    figure_->SetPath(path);
    const ClientPoint a = host.viewToClient(shared().down), b = host.viewToClient(at);
    host.invalidateClient({std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3});
}

void CLineTool::EndFigure(ToolHost& host)
{
    if (host.hasCapture())
        host.releaseCapture();
    host.clearFeedback();
    // Taking the figure out leaves figure_ null, so a repeated call adds nothing. A figure without
    // extent is destroyed on return; otherwise ownership is released with the AddNewShape call.
    std::unique_ptr<CShape> figure = std::move(figure_);
    shared().dragMode = ToolShared::DRAG_NONE;
    if (figure && HasExtent(*figure))
        AddNewShape(host, figure.release());
}

void CLineTool::onLButtonDblClk(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/)
{
    if (host.hasCapture())
        EndFigure(host);
}

void CLineTool::onRButtonDown(ToolHost& host, Mods mods, ViewPoint p)
{
    onLButtonDblClk(host, mods, p);
    host.invalidateAll();
}

void CLineTool::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    if (key != Key::Esc)
        return;
    // Esc with a figure open ends it and keeps the segments drawn so far; with nothing open it
    // deactivates through the base class.
    if (host.hasCapture() || figure_) {
        EndFigure(host);
        host.invalidateAll();
    } else {
        CViewTool::deactivate(host);
    }
}

void CLineTool::deactivate(ToolHost& host)
{
    EndFigure(host);
    CViewTool::deactivate(host);
}

} // namespace tools
