// The node rules of a path's point and type arrays, figure by figure.
//
// A node is a start point, a line point or the end anchor of a cubic. The
// control point just before a node is its in-handle when a curve ends there,
// the one just after it its out-handle when a curve starts there. A closed
// figure whose last point repeats its first carries a closing twin: the two
// points are one node. "None" is -1 throughout.
#pragma once

#include "path2d/path.h"

#include <span>
#include <vector>

// What a node reference points at (values as stored by the edit-node tool).
enum NodeKind : int {
    NODE_CURVE = 1,    // a node reached by a curve, or a figure's first point followed by one
    NODE_LINE = 2,     // a node reached by a straight segment, or a first point followed by one
    HANDLE_IN = 3,     // the in-handle of the node
    HANDLE_OUT = 4,    // the out-handle of the node
    SEGMENT_LINE = 5,  // the straight segment ending at the point; a figure's first point: its closing segment
    SEGMENT_CURVE = 6, // the curve ending at the anchor
    NODE_NONE = 7,
};

enum class SegmentKind : int { Curve = 0, Line = 1, None = 2 };

// A control point of a curve at a node and the node whose handle it is
// (the curve's start for its first control point, its end for the second).
struct NodeHandle {
    int control = 0;
    int node = 0;
    NodeKind kind = HANDLE_IN; // HANDLE_IN or HANDLE_OUT of `node`
};

inline constexpr int kNoIndex = -1;

class PathNodeRules {
public:
    PathNodeRules(std::span<const qm::PointF> points, std::span<const std::uint8_t> types);
    explicit PathNodeRules(const qm::Path& path) : PathNodeRules(path.Points(), path.Types()) {}

    int Count() const { return static_cast<int>(points_.size()); }
    // The figure holding point i; nothing checked.
    const qm::FigureSpan& FigureOf(int i) const;
    bool HasTwin(const qm::FigureSpan& figure) const;

    int NextNodeIndex(int i) const;
    int PrevNodeIndex(int i) const;
    int ClosingTwinOf(int i) const;
    int OpeningTwinOf(int i) const;
    // The segment ending at i, and the one starting at i.
    SegmentKind SegmentKindBefore(int i) const;
    SegmentKind SegmentKindAfter(int i) const;

    bool IsNode(int i) const;
    // The control points of the curves that end and start at node i: the
    // curve before it (its second, then its first control point), then the
    // curve after it (first, then second).
    std::vector<NodeHandle> HandlesOf(int i) const;
    // 0 for a node, 1 for a curve's first control point, 2 for its second.
    int RoleOf(int i) const { return role_[static_cast<std::size_t>(i)]; }
    const std::vector<qm::FigureSpan>& Figures() const { return figures_; }
    int FigureIndexOf(int i) const { return figureOf_[static_cast<std::size_t>(i)]; }
    // NODE_CURVE or NODE_LINE for a node as a hit test reports it; NODE_NONE
    // for control points and for a figure of one point.
    NodeKind KindOfNode(int i) const;

private:
    bool Inside(int i) const { return i >= 0 && i < Count(); }

    std::span<const qm::PointF> points_;
    std::span<const std::uint8_t> types_;
    std::vector<qm::FigureSpan> figures_;
    std::vector<int> figureOf_;
    std::vector<std::uint8_t> role_; // 0 node, 1 first control point, 2 second
};
