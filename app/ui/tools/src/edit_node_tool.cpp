/*
 * Edits the nodes and curve handles of the single selected vector shape. The work is done on
 * view_, a snapshot of that shape's path in millimetres and in pixels together with its node
 * rules; Sync compares it with the shape and rebuilds it when they differ. Node references are
 * indices into this path, so the handlers sync before they use them. A press chooses a State,
 * moves draw a preview from the unmoved source points, and a release that changes the path passes
 * it to Commit, which records the undo step and rebuilds view_.
 */
#include "tools/edit_node_tool.h"

#include "curves/path_segments.h"
#include "groups/select_shape.h"
#include "services/canvas.h"
#include "shape/shape.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"
#include "undo/undo_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {
namespace {

// Room in view pixels for the marks, whose squares reach 3 pixels out from their points.
constexpr int kExtentsMargin = 25;
constexpr float kSegmentPen = 3.0f; // pixels
constexpr float kPreviewFlatness = 0.25f;
constexpr ArgbColor kMarkBlue = 0xFF0000FFu;

// Compares bytes, so the slightest change counts; values that are equal but differ in bits, such
// as 0 and -0, merely cost a rebuild. The test for empty keeps null pointers away from memcmp.
template <typename T>
bool SameArray(std::span<const T> a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool InNode(qm::PointF node, int x, int y) { return InNodeBox(node.x, node.y, x, y); }

// Cuts towards zero: 7.9 becomes 7 and -0.5 becomes 0.
ViewPoint Truncated(qm::PointF p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

} // namespace

// The target's path as it was at one scale. Edits start from source, while hit tests and marks use
// view; source, types and view share one index. The shape is not owned, and its pointer also
// serves to recognise the target.
struct CEditNodeTool::ViewPath {
    const CShape* shape = nullptr;
    double scale = 0.0;
    std::vector<qm::PointF> source; // millimetres
    std::vector<std::uint8_t> types;
    std::vector<qm::PointF> view; // pixels
    qm::RectF viewBounds{};
    std::unique_ptr<PathNodeRules> rules;

    bool Matches(const CShape* target, double s) const
    {
        return target == shape && s == scale && SameArray(target->GetPath().Points(), source) &&
               SameArray(target->GetPath().Types(), types);
    }
    // The rule set sees no change of structure when only points moved.
    bool SameStructure(const CShape* target) const
    {
        return target == shape && SameArray(target->GetPath().Types(), types);
    }
};

CEditNodeTool::CEditNodeTool(ToolContext& context) : CViewTool(TOOL_EDIT_NODE, context) {}
// Defined here because view_ deletes a ViewPath, which has to be a complete type at that point.
CEditNodeTool::~CEditNodeTool() = default;

// Gives null unless exactly one shape is selected and it is a vector shape; the rest of the tool
// then has no nodes to work on.
CShape* CEditNodeTool::Target()
{
    if (g_Selection == nullptr || g_Selection->GetChildren().GetCount() != 1)
        return nullptr;
    CShape* shape = g_Selection->GetChildren().GetHead();
    return shape->GetType() == SHAPE_VECTOR ? shape : nullptr;
}

// The new snapshot is completed on its own and moved in last. A null target just drops the old
// one.
void CEditNodeTool::Rebuild(ToolHost& host, CShape* target)
{
    if (target == nullptr) {
        view_.reset();
        return;
    }
    auto v = std::make_unique<ViewPath>();
    v->shape = target;
    v->scale = host.drawScale();
    const auto points = target->GetPath().Points();
    v->source.assign(points.begin(), points.end());
    v->types.assign(target->GetPath().Types().begin(), target->GetPath().Types().end());
    v->view.resize(v->source.size());
    // At 0.1 millimetres per pixel inv is 10, so a point at 25 mm lands on pixel 250.
    const auto inv = static_cast<float>(1.0 / v->scale);
    // Control points count too, although they may lie outside the outline; InvalidateExtents
    // depends on that to repaint the handles. A path without points keeps zero bounds.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < v->source.size(); ++i) {
        const qm::PointF q{v->source[i].x * inv, v->source[i].y * inv};
        v->view[i] = q;
        minX = i == 0 ? q.x : std::min(minX, q.x);
        minY = i == 0 ? q.y : std::min(minY, q.y);
        maxX = i == 0 ? q.x : std::max(maxX, q.x);
        maxY = i == 0 ? q.y : std::max(maxY, q.y);
    }
    v->viewBounds = {minX, minY, maxX - minX, maxY - minY};
    v->rules = std::make_unique<PathNodeRules>(v->source, v->types);
    view_ = std::move(v);
}

void CEditNodeTool::ClearNodeState()
{
    current_ = {};
    nodeSelection_.clear();
}

// Leaves the host alone at Rest, so a capture held without a gesture survives this call;
// deactivate releases that one itself.
void CEditNodeTool::CancelGesture(ToolHost& host)
{
    if (state_ != State::Rest && host.hasCapture())
        host.releaseCapture();
    if (state_ != State::Rest)
        host.clearFeedback();
    state_ = State::Rest;
}

// Brings view_ in line with the selection, the path and the zoom. It can end the gesture, empty
// the node state and replace view_, so a reference into view_ must not be kept across a call.
void CEditNodeTool::Sync(ToolHost& host)
{
    CShape* target = Target();
    if (target == nullptr) {
        // Only the first call after the target is lost drops the gesture. Later calls find nothing
        // held, so a band begun without a target keeps running.
        if (view_ || current_.shape != nullptr || !nodeSelection_.empty()) {
            CancelGesture(host);
            ClearNodeState();
        }
        view_.reset();
        return;
    }
    if (view_ && view_->Matches(target, host.drawScale()))
        return;
    // Indices stay valid while only points moved (or the zoom changed).
    if (!(view_ && view_->SameStructure(target))) {
        CancelGesture(host);
        ClearNodeState();
    }
    Rebuild(host, target);
}

// Needs a synced, non-null view_. Where node boxes overlap the lowest index wins, and out is
// written only for HIT_NODE.
NodeHit CEditNodeTool::HitNodeOnly(int x, int y, NodeRef& out) const
{
    const PathNodeRules& rules = *view_->rules;
    for (int i = 0; i < rules.Count(); ++i) {
        if (!rules.IsNode(i) || !InNode(view_->view[static_cast<std::size_t>(i)], x, y))
            continue;
        const NodeKind kind = rules.KindOfNode(i);
        // Ends the whole search; nodes with higher indices under the same point are not tried.
        if (kind == NODE_NONE) // a figure of one point
            return HIT_NOTHING;
        out = {const_cast<CShape*>(view_->shape), i, kind};
        return HIT_NODE;
    }
    return HIT_NOTHING;
}

NodeHit CEditNodeTool::HitTestNode(ToolHost& host, int x, int y, NodeRef& out)
{
    Sync(host);
    if (!view_)
        return HIT_NOTHING;
    // Nodes are tried before handles, so a handle lying on a node cannot hide it.
    if (HitNodeOnly(x, y, out) == HIT_NODE)
        return HIT_NODE;
    if (current_.shape == nullptr)
        return HIT_NOTHING;
    // Only handles of the current node can be grabbed, although DrawMarks also shows those of the
    // node selection.
    for (const NodeHandle& h : view_->rules->HandlesOf(current_.index))
        if (InNode(view_->view[static_cast<std::size_t>(h.control)], x, y)) {
            // The handle is named by its node's index and its own kind, not by the index of its
            // control point.
            out = {current_.shape, h.node, h.kind};
            return HIT_HANDLE;
        }
    return HIT_NOTHING;
}

NodeHit CEditNodeTool::HitTestNodeOrSegment(ToolHost& host, int x, int y, NodeRef& out)
{
    Sync(host);
    if (!view_)
        return HIT_NOTHING;
    if (HitNodeOnly(x, y, out) == HIT_NODE)
        return HIT_NODE;
    // The search runs in view pixels, so the outline is 3 pixels wide to the pointer at any zoom.
    const auto hit = FindSegmentAt(view_->view, view_->types, static_cast<float>(x), static_cast<float>(y), kSegmentPen);
    if (!hit)
        return HIT_NOTHING;
    out = {const_cast<CShape*>(view_->shape), hit->index,
           hit->kind == SegmentKind::Curve ? SEGMENT_CURVE : SEGMENT_LINE};
    return HIT_SEGMENT;
}

// Appends without looking for duplicates, so the caller empties nodeSelection_ first. The edges
// count as inside: x 10 with width 20 takes nodes from 10 to 30.
bool CEditNodeTool::SelectNodesInRect(ToolHost& host, int x, int y, int width, int height)
{
    Sync(host);
    if (!view_)
        return false;
    const PathNodeRules& rules = *view_->rules;
    bool added = false;
    for (int i = 0; i < rules.Count(); ++i) {
        const qm::PointF q = view_->view[static_cast<std::size_t>(i)];
        // A closing twin is its figure's first node.
        if (!rules.IsNode(i) || rules.OpeningTwinOf(i) != kNoIndex || q.x < x || q.x > x + width || q.y < y ||
            q.y > y + height)
            continue;
        const NodeKind kind = rules.KindOfNode(i);
        if (kind == NODE_NONE)
            continue;
        nodeSelection_.push_back({const_cast<CShape*>(view_->shape), i, kind});
        added = true;
    }
    return added;
}

bool CEditNodeTool::InSelection(int index) const
{
    return std::any_of(nodeSelection_.begin(), nodeSelection_.end(), [&](const NodeRef& n) { return n.index == index; });
}

// Works from view_ as it stands, without a Sync: before a commit it covers the old outline, after
// it the new one.
void CEditNodeTool::InvalidateExtents(ToolHost& host)
{
    if (!view_)
        return;
    const RectI b = view_->shape->GetBounds();
    const qm::RectF& v = view_->viewBounds;
    // Rounded outwards before the margin is added: a left edge of 12.4 floors to 12 and gives -13,
    // unless the shape's own bounds begin further left.
    const int left = std::min(b.x, static_cast<int>(std::floor(v.x))) - kExtentsMargin;
    const int top = std::min(b.y, static_cast<int>(std::floor(v.y))) - kExtentsMargin;
    const int right = std::max(b.x + b.width, static_cast<int>(std::ceil(v.x + v.width))) + kExtentsMargin;
    const int bottom = std::max(b.y + b.height, static_cast<int>(std::ceil(v.y + v.height))) + kExtentsMargin;
    const ClientPoint tl = host.viewToClient({left, top}), br = host.viewToClient({right, bottom});
    host.invalidateClient({tl.x, tl.y, br.x, br.y});
}

void CEditNodeTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    Sync(host);
    // A gesture whose release was lost may still be open, so it is ended before the new one takes
    // the capture.
    CancelGesture(host);
    host.setCapture();
    NodeRef rec;
    const NodeHit r = HitTestNode(host, p.x, p.y, rec);
    if (r == HIT_NOTHING) {
        // The current node and the node selection stay as they are until the release of the band
        // replaces them.
        state_ = State::Band;
    } else {
        // Only a node hit moves the node selection; a handle is its own.
        state_ = r == HIT_HANDLE ? State::DragHandle : InSelection(rec.index) ? State::DragNodeSelection : State::DragNode;
        // A handle hit carries its node's index as well, which is why the handle case is decided
        // before InSelection is asked.
        current_ = rec;
        InvalidateExtents(host);
    }
    shared().down = shared().last = p;
}

// Goes by state_ at the moment of the call: the whole node selection in DragNodeSelection, and
// just the current node or handle in other states.
std::vector<NodeAt> CEditNodeTool::Dragged() const
{
    std::vector<NodeAt> nodes;
    if (state_ == State::DragNodeSelection)
        for (const NodeRef& n : nodeSelection_)
            nodes.push_back({n.index, n.kind});
    else
        nodes.push_back({current_.index, current_.kind});
    return nodes;
}

Feedback CEditNodeTool::DragPreview(ToolHost& host, float dx, float dy) const
{
    // Each preview starts from the unmoved points and applies the whole offset since the press, so
    // rounding does not build up from move to move.
    std::vector<qm::PointF> moved = view_->source;
    const std::vector<NodeAt> nodes = Dragged();
    MoveNodes(moved, *view_->rules, nodes, dx, dy);
    const double s = host.drawScale();
    const auto inv = static_cast<float>(1.0 / s);
    for (qm::PointF& q : moved)
        q = {q.x * inv, q.y * inv};
    Feedback feedback;
    qm::Path outline;
    // If the moved arrays make no valid path, the outline is left out and only the marks are
    // shown.
    if (qm::Path::FromArrays(moved, view_->types, outline) == qm::PathStatus::Ok) {
        outline.Flatten(kPreviewFlatness);
        const auto pts = outline.Points();
        for (const qm::FigureSpan& f : outline.Figures()) {
            FeedbackFigure figure;
            figure.kind = f.closed ? FeedbackFigure::Kind::ClosedPolyline : FeedbackFigure::Kind::Polyline;
            figure.pen = FeedbackPen::SolidBlue;
            for (std::size_t k = f.first; k < f.first + f.count; ++k) {
                const ViewPoint q = Truncated(pts[k]);
                // Neighbouring flattened points often share a pixel, as 10.2 and 10.8 both become
                // 10; such repeats are dropped.
                if (figure.points.empty() || !(figure.points.back() == q))
                    figure.points.push_back(q);
            }
            feedback.figures.push_back(std::move(figure));
        }
    }
    // The dragged node and the handles of its curves.
    const PathNodeRules& rules = *view_->rules;
    const auto square = [&](int i, int half) {
        const ViewPoint c = Truncated(moved[static_cast<std::size_t>(i)]);
        feedback.figures.push_back({FeedbackFigure::Kind::FilledSquare, FeedbackPen::SolidBlue,
                                    {{c.x - half, c.y - half}, {c.x + half, c.y + half}}});
    };
    if (!rules.IsNode(current_.index))
        return feedback;
    square(current_.index, 3);
    for (const NodeHandle& h : rules.HandlesOf(current_.index)) {
        square(h.control, 2);
        feedback.figures.push_back({FeedbackFigure::Kind::Line, FeedbackPen::DottedBlue,
                                    {Truncated(moved[static_cast<std::size_t>(h.control)]),
                                     Truncated(moved[static_cast<std::size_t>(h.node)])}});
    }
    return feedback;
}

void CEditNodeTool::onMouseMove(ToolHost& host, Mods /*mods*/, ViewPoint& p)
{
    Sync(host);
    const double s = host.drawScale();
    const auto dx = static_cast<float>((p.x - shared().down.x) * s);
    const auto dy = static_cast<float>((p.y - shared().down.y) * s);
    // Looked at only after Sync, which may just have ended the gesture and given the capture back.
    if (host.hasCapture() && view_) {
        switch (state_) {
        case State::DragNode:
        case State::DragHandle:
        case State::DragNodeSelection:
            if (dx != 0.0f || dy != 0.0f)
                host.setFeedback(DragPreview(host, dx, dy));
            break;
        case State::Band: host.setFeedback({{BandFigure(shared().down, p)}}); break;
        case State::Rest: break;
        }
    } else if (host.hasCapture() && state_ == State::Band) {
        // A band needs no target, so it is also drawn while no vector shape is selected.
        host.setFeedback({{BandFigure(shared().down, p)}});
    }
    UpdateCursor(host, p);
    shared().last = p;
}

void CEditNodeTool::UpdateCursor(ToolHost& host, ViewPoint p)
{
    NodeRef rec;
    // During the drag of one node the square cursor tells that a release here would land on a
    // node. view_ still has the positions from before the drag, the same ones onLButtonUp tests.
    if (host.hasCapture())
        cursor_ = state_ == State::DragNode && HitTestNode(host, p.x, p.y, rec) == HIT_NODE ? CursorId::CrossSquare
                                                                                          : CursorId::PlainCross;
    else
        cursor_ = HitTestNode(host, p.x, p.y, rec) != HIT_NOTHING ? CursorId::CrossSquare : CursorId::PlainCross;
    host.setCursor(*cursor_);
}

void CEditNodeTool::onSetCursor(ToolHost& host)
{
    // Until a first move has chosen a cursor, the base class decides.
    if (cursor_)
        host.setCursor(*cursor_);
    else
        CViewTool::onSetCursor(host);
}

// Needs a non-null view_ and takes the shape from there, because Target() finds nothing once the
// selection has been emptied.
void CEditNodeTool::Commit(ToolHost& host, const qm::Path& path, bool reselect)
{
    CShape* shape = const_cast<CShape*>(view_->shape);
    if (reselect)
        g_Selection->RemoveAllChildren();
    // Recorded while the shape still has its old path, which is the state an undo has to bring
    // back.
    g_UndoHistory.RecordShape(shape, UNDO_CHANGED);
    shape->SetPath(path);
    if (reselect)
        g_Selection->Select(shape);
    else
        g_Selection->RecalcBounds();
    // Done at once, so that InvalidateExtents sees the new bounds and the next Sync finds a match
    // instead of dropping the node state.
    Rebuild(host, shape);
}

void CEditNodeTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    Sync(host);
    const State state = state_;
    state_ = State::Rest;
    host.clearFeedback();
    const double s = host.drawScale();
    auto dx = static_cast<float>((p.x - shared().down.x) * s);
    auto dy = static_cast<float>((p.y - shared().down.y) * s);
    if (state == State::Band) {
        // A click on empty ground is a band without size, so it ends with no current node and an
        // empty node selection.
        current_ = {};
        nodeSelection_.clear();
        const ViewPoint d = shared().down;
        if (SelectNodesInRect(host, std::min(d.x, p.x), std::min(d.y, p.y), std::abs(p.x - d.x), std::abs(p.y - d.y)))
            InvalidateExtents(host);
    } else if (state != State::Rest && view_) {
        NodeRef target;
        if (state == State::DragNode && HitNodeOnly(p.x, p.y, target) == HIT_NODE) {
            // Lands exactly on the node under the pointer.
            const qm::PointF to = view_->source[static_cast<std::size_t>(target.index)];
            const qm::PointF from = view_->source[static_cast<std::size_t>(current_.index)];
            // Letting go inside the dragged node's own box can hit that node itself; the offset is
            // then 0, and a click that shakes by a pixel changes nothing.
            dx = to.x - from.x;
            dy = to.y - from.y;
        }
        InvalidateExtents(host);
        if (dx != 0.0f || dy != 0.0f) {
            std::vector<qm::PointF> moved = view_->source;
            MoveNodes(moved, *view_->rules, Dragged(), dx, dy);
            qm::Path path(view_->shape->GetPath().GetFillMode());
            // Arrays that are refused leave both the shape and the undo history untouched.
            if (qm::Path::FromArrays(moved, view_->types, path, path.GetFillMode()) == qm::PathStatus::Ok)
                Commit(host, path, true);
            InvalidateExtents(host);
        }
        if (state != State::DragNodeSelection)
            nodeSelection_.clear();
    }
    host.releaseCapture();
    shared().last = p;
}

void CEditNodeTool::onLButtonDblClk(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    NodeRef rec;
    const NodeHit r = HitTestNodeOrSegment(host, p.x, p.y, rec);
    if (r != HIT_SEGMENT && r != HIT_NODE)
        return;
    qm::Path path = view_->shape->GetPath();
    // On a segment a node is inserted, on a node that node is deleted. Both work on a copy of the
    // path, so a refusal leaves the shape alone.
    const bool done = r == HIT_SEGMENT ? InsertNode(path, {rec.index, rec.kind}, p.x, p.y, host.drawScale())
                                       : DeleteNodes(path, std::span<const int>(&rec.index, 1)) > 0;
    if (!done) // nothing changed, so nothing is recorded
        return;
    // Repainted before and after the commit, because the edit may move the edges of the outline.
    InvalidateSelectionArea(host);
    Commit(host, path, false);
    state_ = State::Rest;
    // Indices shift when a node comes or goes, so references kept from before could name other
    // nodes.
    current_ = {};
    nodeSelection_.clear();
    InvalidateSelectionArea(host);
}

void CEditNodeTool::onKeyDown(ToolHost& host, Key key, int /*repeat*/, Mods /*mods*/)
{
    if (key == Key::Esc) {
        // Read before deactivate clears it: the first Esc lets go of the current node, and the
        // next one leaves for the Pick tool.
        const bool noNode = current_.shape == nullptr;
        deactivate(host);
        if (noNode) {
            shared().dragMode = ToolShared::DRAG_NONE;
            host.selectPickTool();
        }
        host.invalidateAll();
        return;
    }
    // Delete is ignored while the capture is held, since a changed path would pull the nodes away
    // from under the running gesture.
    if (key != Key::Delete || host.hasCapture())
        return;
    Sync(host);
    if (!view_ || (current_.shape == nullptr && nodeSelection_.empty()))
        return;
    // One step for the press: the current node and the node selection.
    std::vector<int> doomed;
    // If a handle was grabbed last, this is the index of its node. The same index can be listed
    // again below, when the current node is also in the node selection.
    if (current_.shape != nullptr)
        doomed.push_back(current_.index);
    for (const NodeRef& n : nodeSelection_)
        doomed.push_back(n.index);
    qm::Path path = view_->shape->GetPath();
    if (DeleteNodes(path, doomed) > 0) {
        InvalidateSelectionArea(host);
        Commit(host, path, false);
    }
    // Dropped even when DeleteNodes removed nothing, so the press always ends without a current
    // node.
    current_ = {};
    nodeSelection_.clear();
    state_ = State::Rest;
    InvalidateSelectionArea(host);
}

void CEditNodeTool::DrawMarks(Canvas& canvas, const NodeRef& node) const
{
    const PathNodeRules& rules = *view_->rules;
    if (!rules.IsNode(node.index))
        return;
    const CanvasPen pen{kMarkBlue, 1.0f};
    const auto box = [&](int i, float half) {
        const qm::PointF q = view_->view[static_cast<std::size_t>(i)];
        // Rounds the corner to a whole pixel so that the square has sharp edges: for q.x = 10.3
        // and half 3 the sum is 7.8, which becomes 7, and the box runs from 7 to 13.
        const auto x = static_cast<float>(static_cast<int>(q.x - half + 0.5f));
        const auto y = static_cast<float>(static_cast<int>(q.y - half + 0.5f));
        canvas.DrawRectangle({x, y, 2 * half, 2 * half}, pen, kMarkBlue);
    };
    box(node.index, 3.0f);
    for (const NodeHandle& h : rules.HandlesOf(node.index)) {
        box(h.control, 2.0f);
        canvas.DrawLine(view_->view[static_cast<std::size_t>(h.control)], view_->view[static_cast<std::size_t>(h.node)],
                        pen);
    }
}

void CEditNodeTool::onDraw(ToolHost& host, Canvas& canvas)
{
    // The path may have changed since the last mouse event, and the marks need indices that fit
    // it.
    Sync(host);
    // With several shapes selected only the head draws its node handles; view_ is null then and
    // the marks below are skipped.
    if (g_Selection != nullptr && !g_Selection->IsEmpty())
        g_Selection->GetChildren().GetHead()->DrawNodeHandles(canvas);
    if (!view_)
        return;
    for (const NodeRef& n : nodeSelection_)
        DrawMarks(canvas, n);
    // During a gesture the current node is left to DragPreview, which marks it at its moved
    // position.
    if (current_.shape != nullptr && state_ == State::Rest)
        DrawMarks(canvas, current_);
}

// Drops the gesture without changing the shape. view_ is kept, because Sync checks it again before
// its next use.
void CEditNodeTool::deactivate(ToolHost& host)
{
    CancelGesture(host);
    if (host.hasCapture())
        host.releaseCapture();
    ClearNodeState();
    nodeSelection_.shrink_to_fit();
}

} // namespace tools
