/*
 * Cuts shapes at the nodes where their outlines cross and keeps only some of the stretches between
 * them. Each path is flattened and thinned into an outline, the nodes are found and settled over
 * all outlines together, and each outline with nodes is then walked once to build new open
 * polyline shapes. The vector passed in owns its shapes: a cut shape is deleted and its stretches
 * take its place, while uncut ones stay as the same objects.
 */
#include "offset/crossings.h"

#include "coincident_points_p.h"
#include "crossing_scratch_p.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kCrossingFlatness = 0.001f;
constexpr double kCrossingDuplicate = 0.01;
constexpr float kCoincident = 0.001f; // as crossings at an outline's first point

// The kept stretches of one outline, walking its nodes in order. Each is a
// polyline from its cut through the outline's points to its end.
void EmitStretches(const std::vector<qm::PointF>& h, std::span<const CrossingNode> nodes,
                   std::vector<CShape*>& emitted)
{
    if (nodes.empty())
        return;
    qm::PointF cut = h.front();
    int cutSegment = 0;
    bool keep = true;
    const auto stretch = [&](int lastPoint, const qm::PointF* end) {
        // Segment s runs from point s to s + 1, so the inner points are cutSegment + 1 to
        // lastPoint. A cut on segment 1 and an end on segment 3 give the cut, points 2 and 3, and
        // the end; both on one segment give just the two nodes.
        const int inner = std::max(lastPoint - cutSegment, 0);
        std::vector<qm::PointF> pts;
        pts.reserve(static_cast<std::size_t>(inner) + 2);
        pts.push_back(cut);
        pts.insert(pts.end(), h.begin() + cutSegment + 1, h.begin() + cutSegment + 1 + inner);
        if (end)
            pts.push_back(*end);
        qm::Path path;
        qm::Path::FromPolyline(std::move(pts), path);
        emitted.push_back(new CShape(std::move(path)));
    };
    for (const CrossingNode& n : nodes) {
        // A node with flag 1 starts a stretch and any other ends one. In a row of ends only the
        // first emits; in a row of starts the last sets the cut, and what lay before it is
        // dropped.
        if (n.flag == 1) {
            keep = true;
        } else if (keep) {
            stretch(n.segment, &n.point);
            keep = false;
        }
        cut = n.point;
        cutSegment = n.segment;
    }
    if (keep)
        stretch(static_cast<int>(h.size()) - 1, nullptr);
}

// CrossingPoints into `points`, whose room is used again.
void CrossingPointsInto(const qm::Path& path, bool closed, std::vector<qm::PointF>& points)
{
    if (path.FlattenedPoints(kCrossingFlatness, points) != qm::PathStatus::Ok)
        points.clear();
    // Done before the thinning, so that it compares the path's exact end points.
    if (!closed && !points.empty()) {
        points.front() = path.Points().front();
        points.back() = path.Points().back();
    }
    RemoveNearDuplicates(points, kCrossingDuplicate);
}

} // namespace

std::vector<qm::PointF> CrossingPoints(const qm::Path& path, bool closed)
{
    std::vector<qm::PointF> points;
    CrossingPointsInto(path, closed, points);
    return points;
}

void SplitAtCrossings(std::vector<CShape*>& shapes, int side)
{
    CrossingScratch scratch;
    SplitAtCrossings(shapes, side, scratch);
}

void SplitAtCrossings(std::vector<CShape*>& shapes, int side, CrossingScratch& scratch)
{
    std::vector<std::vector<qm::PointF>>& room = scratch.Get().outlines;
    if (room.size() < shapes.size())
        room.resize(shapes.size());
    // The room may hold more outlines from an earlier, larger call; the span hides them from the
    // search.
    const std::span<std::vector<qm::PointF>> outlines(room.data(), shapes.size());
    for (std::size_t h = 0; h < shapes.size(); ++h)
        CrossingPointsInto(shapes[h]->GetPath(), shapes[h]->IsClosed() != 0, outlines[h]);
    std::vector<CrossingNode> nodes = FindCrossingNodes(outlines, side, scratch);
    offset_detail::SettleTouchingCrossings(outlines, nodes, side, kCoincident, scratch);
    if (shapes.size() == 1 && nodes.empty())
        return;

    // A cut outline is replaced by its kept stretches; its whole would
    // repeat them and carry the loops that were cut away.
    // An outline gives at most one stretch more than it has nodes.
    std::vector<CShape*> kept, emitted;
    emitted.reserve(nodes.size() + shapes.size());
    kept.reserve(emitted.capacity() + shapes.size());
    std::size_t first = 0;
    for (std::size_t h = 0; h < shapes.size(); ++h) {
        // Relies on nodes sorted by outline, and along each outline within that.
        std::size_t last = first;
        while (last < nodes.size() && nodes[last].outline == static_cast<int>(h))
            ++last;
        const std::span<const CrossingNode> own(nodes.data() + first, last - first);
        EmitStretches(outlines[h], own, emitted);
        if (own.empty())
            kept.push_back(shapes[h]);
        else
            delete shapes[h];
        first = last;
    }
    // Uncut shapes come first, so the original order is not kept.
    kept.insert(kept.end(), emitted.begin(), emitted.end());
    shapes = std::move(kept);
}

void SplitAtCrossings(CShapeList& list, int side)
{
    std::vector<CShape*> shapes(list.begin(), list.end());
    // The shapes must outlive this call, as the copied pointers are used next.
    list.RemoveAll();
    SplitAtCrossings(shapes, side);
    for (CShape* s : shapes)
        list.AddTail(s);
}
