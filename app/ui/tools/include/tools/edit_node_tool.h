// CEditNodeTool: edits the nodes of the one selected plain vector shape.
// Nodes are selected by a click or a band; a node, a handle or the node
// selection is dragged with a preview; a dragged node dropped on another
// node of the shape lands on it exactly; a double-click inserts a node into
// a segment or deletes a node; Delete removes the current node and the node
// selection as one undo step. The node state is checked against the
// selected shape at every event and paint, since Undo, Cut, New and Open
// change the drawing behind the tool.
#pragma once

#include "curves/node_edit.h"
#include "tools/view_tool.h"

#include <memory>
#include <optional>
#include <vector>

class CShape;

namespace tools {

struct NodeRef {
    CShape* shape = nullptr;
    int index = 0;
    NodeKind kind = NODE_NONE;
    friend bool operator==(const NodeRef&, const NodeRef&) = default;
};

// Results of the hit tests.
enum NodeHit : int { HIT_NODE = 0, HIT_HANDLE = 1, HIT_NOTHING = 2, HIT_SEGMENT = 3 };

class CEditNodeTool : public CViewTool {
public:
    enum class State { Rest, Band, DragNode, DragHandle, DragNodeSelection };

    explicit CEditNodeTool(ToolContext& context);
    ~CEditNodeTool() override;

    void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonDblClk(ToolHost& host, Mods mods, ViewPoint p) override;
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;
    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    void onSetCursor(ToolHost& host) override;
    void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods) override;
    void onDraw(ToolHost& host, Canvas& canvas) override;
    // Cancels a drag and clears the node state; the current tool stays.
    void deactivate(ToolHost& host) override;

    // The hit tests in view points; they change nothing.
    NodeHit HitTestNode(ToolHost& host, int x, int y, NodeRef& out);
    NodeHit HitTestNodeOrSegment(ToolHost& host, int x, int y, NodeRef& out);
    // Appends the nodes inside the rectangle; true when any.
    bool SelectNodesInRect(ToolHost& host, int x, int y, int width, int height);

    State GetState() const { return state_; }
    const NodeRef& Current() const { return current_; }
    const std::vector<NodeRef>& NodeSelection() const { return nodeSelection_; }

private:
    struct ViewPath; // the shape's path and its copy in view pixels

    // The one selected plain vector shape, or null.
    static CShape* Target();
    // Brings the view copy up to the target; clears the node state when
    // the target or its path changed behind the tool.
    void Sync(ToolHost& host);
    void Rebuild(ToolHost& host, CShape* target);
    void ClearNodeState();
    void CancelGesture(ToolHost& host);
    bool InSelection(int index) const;
    NodeHit HitNodeOnly(int x, int y, NodeRef& out) const;
    void InvalidateExtents(ToolHost& host);
    void UpdateCursor(ToolHost& host, ViewPoint p);
    // The nodes a drag moves: the current node, or the node selection.
    std::vector<NodeAt> Dragged() const;
    Feedback DragPreview(ToolHost& host, float dx, float dy) const;
    // Records the shape and gives it the path.
    void Commit(ToolHost& host, const qm::Path& path, bool reselect);
    void DrawMarks(Canvas& canvas, const NodeRef& node) const;

    std::unique_ptr<ViewPath> view_;
    State state_ = State::Rest;
    NodeRef current_;
    std::vector<NodeRef> nodeSelection_;
    std::optional<CursorId> cursor_;
};

} // namespace tools
