/*
 * Builds a Bezier figure of one or more curves from presses and drags. p_ holds up to two nodes,
 * each as incoming handle, anchor and outgoing handle, so count_ is 0, 3 or 6. A press places a
 * node, moves with the button down pull its handles, and the release appends the curve between the
 * two anchors to figure_. CancelPress has to run before Finish, which would otherwise append the
 * half-placed curve to the figure it hands to the drawing.
 */
#include "tools/bezier_tool.h"

#include "groups/select_shape.h"
#include "shape/shape.h"
#include "tools/draw_tools.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"

namespace tools {
namespace {

constexpr float kPreviewFlatness = 0.25f; // pixels
constexpr int kFigureMargin = 5;

} // namespace

CBezierTool::CBezierTool(ToolContext& context) : CFigureTool(TOOL_BEZIER, context) {}
CBezierTool::~CBezierTool() = default;

Feedback CBezierTool::Preview(double scale) const
{
    if (count_ == 0)
        return {};
    // Device units divided by millimetres per pixel give view pixels: at scale 0.5 a coordinate of
    // 10 becomes 20.
    const auto view = [&](qm::PointF q) {
        return qm::PointF{static_cast<float>(q.x / scale), static_cast<float>(q.y / scale)};
    };
    FeedbackFigure f;
    f.kind = FeedbackFigure::Kind::Polyline;
    f.pen = FeedbackPen::SolidSky;
    const auto add = [&](qm::PointF q) { f.points.push_back({static_cast<int>(q.x), static_cast<int>(q.y)}); };
    // One node makes no curve yet, so the line from its anchor to its outgoing handle stands in
    // for it.
    if (count_ == 3) {
        add(view(p_[1]));
        add(view(p_[2]));
    } else {
        qm::Path curve;
        curve.AddBezier(view(p_[1]), view(p_[2]), view(p_[3]), view(p_[4]));
        // Flattened after the change to pixels, so the tolerance means the same at every zoom.
        curve.Flatten(kPreviewFlatness);
        for (qm::PointF q : curve.Points())
            add(q);
    }
    return {{f}};
}

// Sets the newest node's handles: the outgoing one follows the pointer and the incoming one is its
// mirror image through the anchor. Needs count_ to be 3 or 6. With the anchor at 10 and a travel
// of 4 device units, out is 14 and the other is 2 * 10 - 14 = 6.
void CBezierTool::PullHandles(ViewPoint p, double scale)
{
    // Relative to the press, so a snapped anchor keeps its handles on it
    // until the pointer moves.
    const qm::PointF anchor = p_[static_cast<std::size_t>(count_ - 2)];
    const qm::PointF out{static_cast<float>(anchor.x + (p.x - pressAt_.x) * scale),
                         static_cast<float>(anchor.y + (p.y - pressAt_.y) * scale)};
    p_[static_cast<std::size_t>(count_ - 1)] = out;
    p_[static_cast<std::size_t>(count_ - 3)] = {2 * anchor.x - out.x, 2 * anchor.y - out.y};
}

void CBezierTool::AppendPair(ToolHost& host)
{
    pairPending_ = false;
    if (!figure_)
        figure_ = std::make_unique<CShape>();
    qm::Path path = figure_->GetPath();
    path.AddBezier(p_[1], p_[2], p_[3], p_[4]);
    figure_->SetPath(path);
    const RectI b = figure_->GetBounds();
    const ClientPoint tl = host.viewToClient({b.x, b.y});
    const ClientPoint br = host.viewToClient({b.x + b.width, b.y + b.height});
    host.invalidateClient({tl.x - kFigureMargin, tl.y - kFigureMargin, br.x + kFigureMargin, br.y + kFigureMargin});
}

void CBezierTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    const double s = host.drawScale();
    if (pressed_) // the last release was lost with the capture
        pressed_ = false;
    // A curve whose release never came joins the figure now, with its handles as last pulled,
    // before p_ is shifted for the next node.
    if (pairPending_)
        AppendPair(host);
    host.setCapture();
    if (!active_) {
        active_ = true;
        // Comes before the selection is emptied, because an empty selection has no area to
        // repaint.
        InvalidateSelectionArea(host);
        g_Selection->RemoveAllChildren();
    }
    // Searched again: the press may come where no move was reported.
    snap_.reset();
    qm::PointF node{};
    if (FindSnapPointAll(figure_.get(), p.x, p.y, s, &node))
        snap_ = node;
    const qm::PointF q = snap_ ? *snap_ : qm::PointF{static_cast<float>(p.x * s), static_cast<float>(p.y * s)};
    // The newer node becomes the first of the next pair, so neighbouring curves share its anchor
    // and mirrored handles. All three points of the new node start at q, so a click without a drag
    // leaves it without pulled handles.
    if (count_ == 6) {
        p_[0] = p_[3];
        p_[1] = p_[4];
        p_[2] = p_[5];
        p_[3] = p_[4] = p_[5] = q;
    } else {
        p_[static_cast<std::size_t>(count_)] = p_[static_cast<std::size_t>(count_ + 1)] =
            p_[static_cast<std::size_t>(count_ + 2)] = q;
        count_ += 3;
    }
    pairPending_ = count_ == 6;
    pressed_ = true;
    pressAt_ = p;
    host.setFeedback(Preview(s));
    shared().last = p;
}

void CBezierTool::onMouseMove(ToolHost& host, Mods /*mods*/, ViewPoint& p)
{
    snap_.reset();
    cursor_ = CursorId::CrossCurve;
    // No node is searched for while handles are being pulled, so the cursor stays the curve cross.
    if (host.hasCapture() && pressed_ && count_ > 0) {
        PullHandles(p, host.drawScale());
        host.setFeedback(Preview(host.drawScale()));
    } else {
        qm::PointF node{};
        if (FindSnapPointAll(figure_.get(), p.x, p.y, host.drawScale(), &node)) {
            snap_ = node;
            cursor_ = CursorId::CrossSquare;
        }
    }
    host.setCursor(*cursor_);
    shared().last = p;
}

void CBezierTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    if (pressed_ && count_ > 0) {
        PullHandles(p, host.drawScale());
        if (count_ == 6)
            AppendPair(host);
    }
    pressed_ = false;
    host.clearFeedback();
    host.releaseCapture();
    shared().last = p;
}

// Drops the node whose button is still down and keeps the curves already in figure_. Going back to
// a count_ of 3 leaves the node before it in place.
void CBezierTool::CancelPress(ToolHost& host)
{
    if (pressed_) {
        pressed_ = false;
        pairPending_ = false; // the node being placed is dropped
        if (count_ == 6) {
            p_[3] = p_[4] = p_[5] = {};
            count_ = 3;
        }
    }
    if (host.hasCapture())
        host.releaseCapture();
    host.clearFeedback();
}

void CBezierTool::Finish(ToolHost& host)
{
    if (pairPending_)
        AppendPair(host);
    if (active_) {
        active_ = false;
        // A single node never created a figure_, so nothing joins the drawing. release() gives the
        // shape away, and the reset below then has nothing to delete.
        if (figure_) {
            CShape* shape = figure_.release();
            AddNewShape(host, shape);
        }
    }
    figure_.reset();
    count_ = 0;
}

void CBezierTool::deactivate(ToolHost& host)
{
    CancelPress(host);
    Finish(host);
}

void CBezierTool::onRButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint /*p*/) { deactivate(host); }

void CBezierTool::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    if (key == Key::Esc) {
        // Esc inside a figure ends it and keeps its finished curves; only Esc without a figure
        // goes on to the Pick tool.
        if (active_) {
            deactivate(host);
        } else {
            deactivate(host);
            shared().dragMode = ToolShared::DRAG_NONE;
            host.selectPickTool();
        }
        host.invalidateAll();
    } else if (key == Key::Enter && active_ && !host.hasCapture()) {
        deactivate(host);
    }
}

} // namespace tools
