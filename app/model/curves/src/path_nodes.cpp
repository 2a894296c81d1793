/*
 * Finds the spot on a path under a position, inserts a node there and reverses figures.
 * HitTestPathSegment yields an index and a parameter t in the form InsertPathNode takes: t counts
 * along the segment that leaves the indexed node, and 0 means the node itself. InsertPathNode
 * works on a single closed figure and rebuilds it so that it starts at the chosen spot.
 */
#include "curves/path_nodes.h"

#include "curves/bezier.h"
#include "curves/path_segments.h"

#include <algorithm>
#include <cmath>
#include <vector>

using qm::Path;
using qm::PointF;

namespace {

// The tolerance applies to both axes separately, so the area is a square.
bool NearNode(PointF p, float x, float y)
{
    return std::fabs(p.x - x) <= kNodeHitTolerance && std::fabs(p.y - y) <= kNodeHitTolerance;
}

PointF Lerp(PointF a, PointF b, double t)
{
    return {static_cast<float>(a.x + t * (double(b.x) - a.x)), static_cast<float>(a.y + t * (double(b.y) - a.y))};
}

PointF ToFloat(PointD p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
PointD ToDouble(PointF p) { return {p.x, p.y}; }

// True when point k is the first or second control point of a cubic.
bool IsControlPoint(std::span<const std::uint8_t> types, std::size_t k)
{
    // Counts from the start of the path, because a Bezier point's part in its curve follows from
    // its position in the run.
    std::size_t run = 0;
    for (std::size_t i = 0; i <= k; ++i)
        run = qm::PointKind(types[i]) == qm::kPointBezier ? run + 1 : 0;
    return run % 3 == 1 || run % 3 == 2;
}

struct PointList {
    std::vector<PointF> points;
    std::vector<std::uint8_t> types;

    void Add(PointF p, std::uint8_t kind)
    {
        points.push_back(p);
        types.push_back(kind);
    }
};

} // namespace

// Nodes are tried before segments, so a position near a corner reports the corner with t = 0. A
// miss leaves index and t at 0 too, so the return value has to be checked.
int HitTestPathSegment(const Path& path, float x, float y, int& index, double& t)
{
    index = 0;
    t = 0.0;
    const auto pts = path.Points();
    const auto types = path.Types();
    if (pts.size() < 2)
        return 0;
    const PathNodeRules rules(pts, types);
    for (int i = 0; i < rules.Count(); ++i) {
        const bool repeated = i > 0 && qm::PointKind(types[static_cast<std::size_t>(i)]) == qm::kPointLine &&
                              pts[static_cast<std::size_t>(i)] == pts[static_cast<std::size_t>(i) - 1];
        if (rules.IsNode(i) && !repeated && NearNode(pts[static_cast<std::size_t>(i)], x, y)) {
            index = i;
            return 1;
        }
    }
    const std::optional<SegmentHit> hit = FindSegmentAt(pts, types, x, y, kSegmentHitPenWidth);
    if (!hit)
        return 0;
    index = hit->from;
    t = hit->t;
    return 1;
}

// Returns without a change if t is outside 0 to 1 or NaN, if there are fewer than three points, if
// the index is a control point, or if the path is not one closed figure. The copied points lose
// their flags, and the closing flag is set once on the new last point.
void InsertPathNode(Path& path, int index, double t)
{
    const auto pts = path.Points();
    const auto types = path.Types();
    const std::size_t n = pts.size();
    if (!(t >= 0.0 && t <= 1.0) || index < 0 || n <= 2 || static_cast<std::size_t>(index) > n - 1 ||
        !qm::ClosesFigure(types[n - 1]))
        return;
    const std::size_t k = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < n; ++i) {
        if ((i > 0 && qm::PointKind(types[i]) == qm::kPointStart) || (i + 1 < n && qm::ClosesFigure(types[i])))
            return;
    }
    if (IsControlPoint(types, k))
        return;
    auto kind = [&](std::size_t i) { return qm::PointKind(types[i]); };
    PointList out;
    auto copyRange = [&](std::size_t from, std::size_t to) { // inclusive; empty when from > to
        for (std::size_t i = from; i <= to && i < n; ++i)
            out.Add(pts[i], kind(i));
    };
    // Without a twin the edge back to the start is implicit. Once the figure starts elsewhere,
    // that edge lies inside it and needs the old start as a real point.
    auto closingPoint = [&] {
        if (!(pts[n - 1] == pts[0]))
            out.Add(pts[0], qm::kPointLine);
    };
    if (t == 0.0) {
        // The figure only turns to start at node k. A line into k becomes the
        // closing edge; a curve into k ends on the new start.
        if (k == 0 || (k == n - 1 && pts[n - 1] == pts[0]))
            return;
        // For a square 0 1 2 3 without a twin and k = 2, the new order is 2 3 0 1, and the line
        // from 1 to 2 becomes the closing edge.
        out.Add(pts[k], qm::kPointStart);
        copyRange(k + 1, n - 1);
        closingPoint();
        copyRange(1, kind(k) == qm::kPointLine ? k - 1 : k);
        out.types.back() |= qm::kPointClose;
        Path::FromArrays(out.points, out.types, path, path.GetFillMode());
        return;
    }
    if (k < n - 1 && kind(k + 1) == qm::kPointLine) {
        // With k = 1 on the same square the order is M 2 3 0 1, where M is the new node, and the
        // closing edge runs from 1 to M.
        out.Add(Lerp(pts[k], pts[k + 1], t), qm::kPointStart);
        copyRange(k + 1, n - 1);
        closingPoint();
        copyRange(1, k);
    } else if (k < n - 1 && kind(k + 1) == qm::kPointBezier) {
        if (k + 3 >= n)
            return;
        // PointAt leaves the part after t in second and puts the part before it in first. The new
        // figure opens with second and ends with first, so its last point falls on the new start.
        CBezier second(ToDouble(pts[k]), ToDouble(pts[k + 1]), ToDouble(pts[k + 2]), ToDouble(pts[k + 3]));
        std::array<PointD, 4> first;
        second.PointAt(first, t);
        out.Add(ToFloat(second.p[0]), qm::kPointStart);
        out.Add(ToFloat(second.p[1]), qm::kPointBezier);
        out.Add(ToFloat(second.p[2]), qm::kPointBezier);
        copyRange(k + 3, n - 1);
        closingPoint();
        copyRange(1, k);
        for (std::size_t i = 1; i < 4; ++i)
            out.Add(ToFloat(first[i]), qm::kPointBezier);
    } else if (k == n - 1) {
        // Here the implicit closing edge is split, so the old start follows the new node as a line
        // point.
        out.Add(Lerp(pts[k], pts[0], t), qm::kPointStart);
        out.Add(pts[0], qm::kPointLine);
        copyRange(1, k);
    } else {
        return;
    }
    out.types.back() |= qm::kPointClose;
    Path::FromArrays(out.points, out.types, path, path.GetFillMode());
}

// Implicit closing lines are first written out as points, so that Reverse finds them as ordinary
// segments: a closed 0 1 2 becomes 0 1 2 0. Open figures and those with a twin are copied as they
// are.
void ReversePathFigures(Path& path)
{
    if (path.PointCount() <= 1)
        return;
    const auto pts = path.Points();
    const auto types = path.Types();
    const auto figures = path.Figures();
    const bool explicitEdges = std::any_of(figures.begin(), figures.end(), [&](const qm::FigureSpan& f) {
        return f.closed && !(pts[f.first + f.count - 1] == pts[f.first]);
    });
    if (explicitEdges) {
        PointList out;
        for (const qm::FigureSpan& f : figures) {
            const std::size_t last = f.first + f.count - 1;
            for (std::size_t i = f.first; i <= last; ++i)
                out.Add(pts[i], types[i]);
            if (f.closed && !(pts[last] == pts[f.first])) {
                // The old last point gives up its closing flag to the added one; otherwise the
                // figure would end a point too early.
                out.types.back() = qm::PointKind(types[last]);
                out.Add(pts[f.first], qm::kPointLine | qm::kPointClose);
            }
        }
        // If the rebuild is refused, nothing is reversed.
        if (Path::FromArrays(out.points, out.types, path, path.GetFillMode()) != qm::PathStatus::Ok)
            return;
    }
    path.Reverse();
}
