// Node operations on the point and type arrays of a drawing object's path:
// which segment lies under a point, making a closed outline start at a
// chosen point, and reversing the direction of an outline. They work on the
// path itself; the drawing object's methods hand their path in.
#pragma once

#include "path2d/path.h"

// Node tolerance (per axis) and pen width of the segment hit test, in the
// units of the path (device units for the drawing object's caller).
inline constexpr float kNodeHitTolerance = 3.0f;
inline constexpr float kSegmentHitPenWidth = 3.0f;

// 1 when a node or a segment of any figure lies under (x, y), with the node's
// index (t = 0) or the start index of the segment and the parameter t along
// it; else 0. Nodes are tried first. Paths of fewer than two points give 0.
int HitTestPathSegment(const qm::Path& path, float x, float y, int& index, double& t);

// Makes the single closed figure start at parameter t (0..1) of the segment
// that begins at node `index`; the new start becomes a node. Anything else
// (several figures, open path, t or index out of range, index on a Bezier
// control point) leaves the path unchanged. At t = 0 the figure only turns
// to start at the node: no point is split off and no zero-length segment is
// added (a curve into the node ends on the new start).
void InsertPathNode(qm::Path& path, int index, double t);

// Reverses the direction of the path. The closing edge of every closed
// figure whose last point differs from its first is first made an explicit
// line point, so each figure stays whole and closed.
void ReversePathFigures(qm::Path& path);
