// Editing the nodes of a path: moving a node with its handles and twin,
// inserting a node into a segment and deleting nodes. Each edit rebuilds
// the path once from arrays that pass ValidatePathArrays; figures other
// than the edited one keep their points.
#pragma once

#include "curves/node_rules.h"

#include <span>
#include <vector>

// One step of SplicePath, at a point of the old path: insert a point before
// it, take it out, or replace it.
struct SpliceOp {
    enum class Kind { Insert, Remove, Replace };
    int index = 0;
    Kind kind = Kind::Insert;
    qm::PointF point{};
    std::uint8_t type = 0;
};

// The old path with the operations applied, ordered by index (an insert
// before the remove or replace of the same index); an index equal to the
// point count inserts at the end. False, with `out` unchanged, when an
// operation is out of order or out of range or the result is invalid.
bool SplicePath(const qm::Path& path, std::span<const SpliceOp> ops, qm::Path& out);

// A point of the path and what is meant there.
struct NodeAt {
    int index = 0;
    NodeKind kind = NODE_NONE;
    friend bool operator==(const NodeAt&, const NodeAt&) = default;
};

// Moves, in place, the points a move of the node or handle takes along:
// NODE_CURVE the node, its twin and the handles of curves that end or start
// at it; NODE_LINE the node and its twin; HANDLE_IN and HANDLE_OUT that one
// control point. Points named by several entries move once.
void MoveNodes(std::span<qm::PointF> points, const PathNodeRules& rules, std::span<const NodeAt> nodes, float dx,
               float dy);
// The same on a path; nothing when dx and dy are both 0.
void MoveNode(qm::Path& path, float dx, float dy, NodeAt node);

// Inserts a node into the segment `at` names (SEGMENT_LINE or
// SEGMENT_CURVE) near view point (x, y), the path being in millimetres at
// `scale` millimetres per pixel. A curve is split where it passes within 2
// pixels of the point, keeping its outline; on a straight segment the point
// is projected onto it; the closing segment's node becomes the figure's new
// last point. False when nothing was inserted.
bool InsertNode(qm::Path& path, NodeAt at, int x, int y, double scale);

// Deletes the nodes (twins taken as one), highest index first, in one
// rebuild. A straight node goes with its segment; a node between curves
// merges them keeping the outer control points; a node between a curve and
// a line joins them by a line. A deletion that would leave a figure under
// two points (three with a twin) is skipped. Returns the number deleted.
int DeleteNodes(qm::Path& path, std::span<const int> nodes);
