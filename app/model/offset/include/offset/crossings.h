// Cutting joined offset outlines where they cross themselves or each other,
// keeping the stretches that lie on the offset side.
#pragma once

#include "path2d/geometry.h"
#include "path2d/path.h"

#include <memory>
#include <span>
#include <vector>

class CShape;
class CShapeList;

// A crossing on one outline: which outline, the index of its segment
// (segment k runs from point k to point k + 1), the point and the crossing
// flag (1: a kept stretch begins here, 0: one ends).
struct CrossingNode {
    int outline = 0;
    int segment = 0;
    qm::PointF point;
    int flag = 0;

    friend bool operator==(const CrossingNode&, const CrossingNode&) = default;
};

// The room the crossing search works in, kept from one call to the next so
// that its buffers are not allocated again: one for the calls on one thread.
class CrossingScratch {
public:
    CrossingScratch();
    ~CrossingScratch();
    CrossingScratch(const CrossingScratch&) = delete;
    CrossingScratch& operator=(const CrossingScratch&) = delete;

    struct Buffers;
    Buffers& Get() { return *buffers_; }

private:
    std::unique_ptr<Buffers> buffers_;
};

// The crossing nodes of these polylines: each outline with itself
// (segments at least two apart), then with every later outline, found in
// that order and sorted by outline, segment and position along the segment,
// equal nodes in the order found. The first and last segment of an outline
// do not count as crossing at its first point (within 0.001 per axis), nor
// an outline's first segment with a later outline's last one where both
// their ends lie there.
std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side);
std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side,
                                            CrossingScratch& scratch);

// The points that the crossing search works on: the path flattened at
// 0.001, an open path's ends put back where they were, near-duplicates
// under 0.01 removed.
std::vector<qm::PointF> CrossingPoints(const qm::Path& path, bool closed);

// Removes near-duplicate points closer than `limit` to the point before
// them: of a run of close points every second one stays; the last point
// always stays.
void RemoveNearDuplicates(std::vector<qm::PointF>& points, double limit);

// Cuts the shapes at their crossings and appends the kept stretches, as
// new open polylines, behind them. A shape that was cut is removed and
// deleted; the others stay as they were. One shape without crossings is
// left alone.
void SplitAtCrossings(std::vector<CShape*>& shapes, int side);
void SplitAtCrossings(std::vector<CShape*>& shapes, int side, CrossingScratch& scratch);
void SplitAtCrossings(CShapeList& list, int side);
