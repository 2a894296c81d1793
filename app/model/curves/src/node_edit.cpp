/*
 * Edits a path by rebuilding its point and type arrays. Moving keeps the types and shifts
 * coordinates, with PathNodeRules telling which handles and twins belong to a node. Inserting
 * finds the new point on a line or splits a curve, then describes the change as a short list of
 * operations. SplicePath merges such a list with the old arrays and replaces the path once the new
 * one has been accepted.
 */
#include "curves/node_edit.h"

#include "curves/bezier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// Operations must be sorted by index, which refers to the old path. An insert goes before the
// point of that index, and index n appends. At one index inserts come first, followed by at most
// one remove or replace. On failure out is untouched, and out may be the path itself because the
// result is built separately.
bool SplicePath(const qm::Path& path, std::span<const SpliceOp> ops, qm::Path& out)
{
    const auto pts = path.Points();
    const auto types = path.Types();
    const int n = static_cast<int>(pts.size());
    std::vector<qm::PointF> points;
    std::vector<std::uint8_t> kinds;
    points.reserve(pts.size() + ops.size());
    kinds.reserve(pts.size() + ops.size());
    std::size_t op = 0;
    // Runs one step past the last point so that inserts at index n are reached.
    for (int k = 0; k <= n; ++k) {
        bool taken = false;
        for (; op < ops.size() && ops[op].index == k; ++op) {
            const SpliceOp& o = ops[op];
            if (taken || (o.kind != SpliceOp::Kind::Insert && k == n))
                return false;
            if (o.kind == SpliceOp::Kind::Remove) {
                taken = true;
                continue;
            }
            points.push_back(o.point);
            kinds.push_back(o.type);
            taken = o.kind == SpliceOp::Kind::Replace;
        }
        // Catches a negative index or a list out of order; an index beyond n is left over after
        // the loop and fails there.
        if (op < ops.size() && ops[op].index < k)
            return false;
        if (!taken && k < n) {
            points.push_back(pts[static_cast<std::size_t>(k)]);
            kinds.push_back(types[static_cast<std::size_t>(k)]);
        }
    }
    if (op != ops.size())
        return false;
    qm::Path rebuilt(path.GetFillMode());
    if (qm::Path::FromArrays(points, kinds, rebuilt, path.GetFillMode()) != qm::PathStatus::Ok)
        return false;
    out = std::move(rebuilt);
    return true;
}

// Shifts the chosen nodes and handles by the same offset; rules must describe the same path as
// points. Lookups are finished before the first shift, because twins are told by equal
// coordinates.
void MoveNodes(std::span<qm::PointF> points, const PathNodeRules& rules, std::span<const NodeAt> nodes, float dx,
               float dy)
{
    std::vector<int> moved;
    const auto take = [&](int i) {
        if (i != kNoIndex && i < static_cast<int>(points.size()))
            moved.push_back(i);
    };
    for (const NodeAt& node : nodes) {
        const int i = node.index;
        if (i < 0 || i >= rules.Count())
            continue;
        switch (node.kind) {
        // A curve node carries its adjacent handles along and then falls through to move itself; a
        // line node leaves them in place.
        case NODE_CURVE:
            if (rules.SegmentKindBefore(i) == SegmentKind::Curve)
                take(rules.PrevNodeIndex(i));
            if (rules.SegmentKindAfter(i) == SegmentKind::Curve)
                take(rules.NextNodeIndex(i));
            [[fallthrough]];
        case NODE_LINE:
            take(i);
            // Both copies of a closing corner have to move, or the figure would no longer end on
            // its start.
            take(rules.ClosingTwinOf(i));
            take(rules.OpeningTwinOf(i));
            break;
        case HANDLE_IN:
            if (rules.SegmentKindBefore(i) == SegmentKind::Curve)
                take(rules.PrevNodeIndex(i));
            break;
        case HANDLE_OUT:
            if (rules.SegmentKindAfter(i) == SegmentKind::Curve)
                take(rules.NextNodeIndex(i));
            break;
        default: break;
        }
    }
    // A point may be collected twice, for instance as a handle of a moved node and as a selected
    // handle. Without this step it would move by double the offset.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (int i : moved) {
        points[static_cast<std::size_t>(i)].x += dx;
        points[static_cast<std::size_t>(i)].y += dy;
    }
}

// A zero offset skips the rebuild. The shift is made on a copy of the points, which then replaces
// the old ones under unchanged types.
void MoveNode(qm::Path& path, float dx, float dy, NodeAt node)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    std::vector<qm::PointF> points(path.Points().begin(), path.Points().end());
    const PathNodeRules rules(path);
    MoveNodes(points, rules, std::span<const NodeAt>(&node, 1), dx, dy);
    qm::Path::FromArrays(points, path.Types(), path, path.GetFillMode());
}

namespace {

constexpr std::uint8_t kHighBits = static_cast<std::uint8_t>(~qm::kPointKindMask);

// The foot of q on a-b strictly between its ends, or nothing.
std::optional<qm::PointF> Projected(qm::PointF a, qm::PointF b, qm::PointF q)
{
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y, len2 = vx * vx + vy * vy;
    if (len2 == 0.0)
        return std::nullopt;
    // Position of the foot along a-b: for a = (0, 0), b = (10, 0) and q = (4, 3) it is 40 / 100 =
    // 0.4, giving (4, 0).
    const double t = ((q.x - double(a.x)) * vx + (q.y - double(a.y)) * vy) / len2;
    // Written as a negation so that a NaN is turned down as well.
    if (!(t > 0.0 && t < 1.0))
        return std::nullopt;
    const qm::PointF p{static_cast<float>(a.x + t * vx), static_cast<float>(a.y + t * vy)};
    // Rounding to float can still land on an end, which would make a line of zero length.
    if (p == a || p == b)
        return std::nullopt;
    return p;
}

// i is the node that ends the curve, so its four points are i - 3 to i. The search runs in view
// coordinates, where x and y are given; the parameter found there holds for the path too, because
// uniform scaling does not change it.
bool SplitCurve(qm::Path& path, int i, int x, int y, double scale)
{
    const auto pts = path.Points();
    std::array<qm::PointF, 4> view{};
    for (int k = 0; k < 4; ++k) {
        const qm::PointF p = pts[static_cast<std::size_t>(i - 3 + k)];
        view[static_cast<std::size_t>(k)] = {static_cast<float>(p.x / scale), static_cast<float>(p.y / scale)};
    }
    double t = 0.0;
    if (FindBezierParam(view, static_cast<float>(x), static_cast<float>(y), t) == 0)
        return false;
    const auto d = [&](int k) { return PointD{pts[static_cast<std::size_t>(k)].x, pts[static_cast<std::size_t>(k)].y}; };
    const auto f = [](PointD p) { return qm::PointF{static_cast<float>(p.x), static_cast<float>(p.y)}; };
    CBezier second(d(i - 3), d(i - 2), d(i - 1), d(i));
    std::array<PointD, 4> first;
    second.PointAt(first, t);
    using K = SpliceOp::Kind;
    // After the split, first holds the part up to t and second the rest. A c1 c2 B becomes A f1 f2
    // M s1 s2 B: two handles are replaced, three points go in before B, and both end nodes keep
    // their exact coordinates.
    const SpliceOp ops[] = {
        {i - 2, K::Replace, f(first[1]), qm::kPointBezier}, {i - 1, K::Replace, f(first[2]), qm::kPointBezier},
        {i, K::Insert, f(second.p[0]), qm::kPointBezier},   {i, K::Insert, f(second.p[1]), qm::kPointBezier},
        {i, K::Insert, f(second.p[2]), qm::kPointBezier},
    };
    return SplicePath(path, ops, path);
}

} // namespace

// at.index names the point that ends the clicked segment; for a line, the figure's first point
// stands for the closing edge. x and y are view units and scale turns them into path units.
// Returns false with the path unchanged if the kind does not fit or no point can be placed.
bool InsertNode(qm::Path& path, NodeAt at, int x, int y, double scale)
{
    const PathNodeRules rules(path);
    const int i = at.index;
    if (i < 0 || i >= rules.Count() || !(scale > 0.0))
        return false;
    const auto pts = path.Points();
    const auto types = path.Types();
    const qm::PointF click{static_cast<float>(x * scale), static_cast<float>(y * scale)};
    const qm::FigureSpan& f = rules.FigureOf(i);
    using K = SpliceOp::Kind;
    if (at.kind == SEGMENT_CURVE) {
        // A Bezier point that is also a node is the third of its curve, which is what SplitCurve
        // needs to reach back three points.
        if (qm::PointKind(types[static_cast<std::size_t>(i)]) != qm::kPointBezier || !rules.IsNode(i))
            return false;
        return SplitCurve(path, i, x, y, scale);
    }
    if (at.kind != SEGMENT_LINE)
        return false;
    if (static_cast<std::size_t>(i) != f.first) {
        if (qm::PointKind(types[static_cast<std::size_t>(i)]) != qm::kPointLine)
            return false;
        const auto p = Projected(pts[static_cast<std::size_t>(i) - 1], pts[static_cast<std::size_t>(i)], click);
        if (!p)
            return false;
        const SpliceOp op{i, K::Insert, *p, qm::kPointLine};
        return SplicePath(path, std::span<const SpliceOp>(&op, 1), path);
    }
    // The closing edge: its node becomes the figure's new last point.
    const int last = static_cast<int>(f.first + f.count - 1);
    // With a twin there is no implicit edge to split, and a figure of one point has no edge
    // either.
    if (!f.closed || rules.HasTwin(f) || last == i)
        return false;
    const auto p = Projected(pts[static_cast<std::size_t>(last)], pts[f.first], click);
    if (!p)
        return false;
    const std::uint8_t lastType = types[static_cast<std::size_t>(last)];
    // The closing flag moves from the old last point to the new one. For a closed triangle of
    // points 0, 1, 2, point 2 loses it and the insert at index 3 carries it.
    const SpliceOp ops[] = {
        {last, K::Replace, pts[static_cast<std::size_t>(last)], static_cast<std::uint8_t>(lastType & ~qm::kPointClose)},
        {last + 1, K::Insert, *p, static_cast<std::uint8_t>(qm::kPointLine | (lastType & kHighBits))},
    };
    return SplicePath(path, ops, path);
}
