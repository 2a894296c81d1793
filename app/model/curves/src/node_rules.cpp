/*
 * Answers questions about the structure of a path: which points are nodes, which are control
 * points, and what lies before and after them. The constructor makes one pass that assigns a
 * figure and a role to the points, and the lookups work from those tables. Closed figures come in
 * two forms, with a last point that repeats the first or with an implicit closing line, and the
 * neighbour and segment queries wrap differently for the two.
 */
#include "curves/node_rules.h"

namespace {

bool SamePoint(qm::PointF a, qm::PointF b) { return a.x == b.x && a.y == b.y; }

} // namespace

// Keeps views of the caller's arrays, which must outlive this object, and cuts both to the shorter
// length. The role is the position in a run of Bezier points modulo 3: start, curve, curve, curve,
// line gives runs 0 1 2 3 0 and roles 0 1 2 0 0.
PathNodeRules::PathNodeRules(std::span<const qm::PointF> points, std::span<const std::uint8_t> types)
    : points_(points), types_(types)
{
    const std::size_t n = std::min(points.size(), types.size());
    points_ = points.first(n);
    types_ = types.first(n);
    figureOf_.resize(n);
    role_.resize(n);
    int run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = qm::PointKind(types_[i]);
        if (i == 0 || kind == qm::kPointStart) {
            // The closing flag sits on a figure's last point, which is known once the next figure
            // begins or the loop has ended.
            if (!figures_.empty())
                figures_.back().closed = qm::ClosesFigure(types_[i - 1]);
            figures_.push_back({i, 0, false});
            run = 0;
        }
        ++figures_.back().count;
        figureOf_[i] = static_cast<int>(figures_.size() - 1);
        run = kind == qm::kPointBezier ? run + 1 : 0;
        role_[i] = static_cast<std::uint8_t>(run % 3);
    }
    if (!figures_.empty())
        figures_.back().closed = qm::ClosesFigure(types_[n - 1]);
}

// Does no range check; callers test the index first.
const qm::FigureSpan& PathNodeRules::FigureOf(int i) const
{
    return figures_[static_cast<std::size_t>(figureOf_[static_cast<std::size_t>(i)])];
}

// Compares coordinates exactly, so a last point that is merely close to the first counts as a
// corner of its own.
bool PathNodeRules::HasTwin(const qm::FigureSpan& f) const
{
    return f.closed && f.count > 1 && SamePoint(points_[f.first], points_[f.first + f.count - 1]);
}

// Steps to the neighbouring point, control points included. In a closed figure of points 0 to 4,
// the point after 4 is 0, or 1 if 4 is a twin, since 0 is then the same corner.
int PathNodeRules::NextNodeIndex(int i) const
{
    if (!Inside(i))
        return kNoIndex;
    const qm::FigureSpan& f = FigureOf(i);
    const int first = static_cast<int>(f.first), last = static_cast<int>(f.first + f.count - 1);
    if (f.count < 2)
        return kNoIndex;
    if (i < last)
        return i + 1;
    if (!f.closed)
        return kNoIndex;
    if (!HasTwin(f))
        return first;
    return f.count > 2 ? first + 1 : kNoIndex;
}

// Mirror of NextNodeIndex: before point 0 comes 4, or 3 if 4 is a twin.
int PathNodeRules::PrevNodeIndex(int i) const
{
    if (!Inside(i))
        return kNoIndex;
    const qm::FigureSpan& f = FigureOf(i);
    const int first = static_cast<int>(f.first), last = static_cast<int>(f.first + f.count - 1);
    if (i > first)
        return i - 1;
    if (!f.closed || f.count < 2)
        return kNoIndex;
    if (!HasTwin(f))
        return last;
    return f.count >= 3 ? last - 1 : kNoIndex;
}

// Gives the last point for the first one; OpeningTwinOf goes the other way. Both return kNoIndex
// for other points and for figures without a twin.
int PathNodeRules::ClosingTwinOf(int i) const
{
    if (!Inside(i))
        return kNoIndex;
    const qm::FigureSpan& f = FigureOf(i);
    return static_cast<std::size_t>(i) == f.first && HasTwin(f) ? static_cast<int>(f.first + f.count - 1) : kNoIndex;
}

int PathNodeRules::OpeningTwinOf(int i) const
{
    if (!Inside(i))
        return kNoIndex;
    const qm::FigureSpan& f = FigureOf(i);
    return static_cast<std::size_t>(i) == f.first + f.count - 1 && HasTwin(f) ? static_cast<int>(f.first) : kNoIndex;
}

namespace {

SegmentKind KindOfType(std::uint8_t type)
{
    switch (qm::PointKind(type)) {
    case qm::kPointLine: return SegmentKind::Line;
    case qm::kPointBezier: return SegmentKind::Curve;
    default: return SegmentKind::None;
    }
}

} // namespace

SegmentKind PathNodeRules::SegmentKindBefore(int i) const
{
    if (!Inside(i))
        return SegmentKind::None;
    const qm::FigureSpan& f = FigureOf(i);
    if (static_cast<std::size_t>(i) != f.first)
        return KindOfType(types_[static_cast<std::size_t>(i)]);
    if (!f.closed || f.count < 2)
        return SegmentKind::None;
    // Into the first point comes the twin's segment, else the closing edge.
    return HasTwin(f) ? KindOfType(types_[f.first + f.count - 1]) : SegmentKind::Line;
}

SegmentKind PathNodeRules::SegmentKindAfter(int i) const
{
    if (!Inside(i))
        return SegmentKind::None;
    const qm::FigureSpan& f = FigureOf(i);
    const std::size_t last = f.first + f.count - 1;
    if (static_cast<std::size_t>(i) < last)
        return KindOfType(types_[static_cast<std::size_t>(i) + 1]);
    if (!f.closed || f.count < 2)
        return SegmentKind::None;
    // The twin leaves by the first point's segment. With at least two points the first is not the
    // last, so the call goes one level deep.
    return HasTwin(f) ? SegmentKindAfter(static_cast<int>(f.first)) : SegmentKind::Line;
}

// Lists the handles of the curves on both sides of a node, at both ends of those curves. With
// nodes 0, 3 and 6 joined by two curves, node 3 yields handle 2 of node 3, 1 of node 0, 4 of node
// 3 and 5 of node 6.
std::vector<NodeHandle> PathNodeRules::HandlesOf(int i) const
{
    std::vector<NodeHandle> handles;
    if (!IsNode(i))
        return handles;
    if (SegmentKindBefore(i) == SegmentKind::Curve) {
        const int c2 = PrevNodeIndex(i), c1 = c2 - 1;
        handles.push_back({c2, i, HANDLE_IN});
        if (c1 > 0 && RoleOf(c1) == 1)
            handles.push_back({c1, c1 - 1, HANDLE_OUT});
    }
    if (SegmentKindAfter(i) == SegmentKind::Curve) {
        const int c1 = NextNodeIndex(i), c2 = c1 + 1;
        handles.push_back({c1, i, HANDLE_OUT});
        if (c2 + 1 < Count() && RoleOf(c2) == 2)
            handles.push_back({c2, c2 + 1, HANDLE_IN});
    }
    return handles;
}

bool PathNodeRules::IsNode(int i) const { return Inside(i) && role_[static_cast<std::size_t>(i)] == 0; }

// The arriving segment decides, so a node between a curve and a line is a curve node. A start
// point has none in its type and goes by the segment leaving it.
NodeKind PathNodeRules::KindOfNode(int i) const
{
    if (!IsNode(i))
        return NODE_NONE;
    switch (qm::PointKind(types_[static_cast<std::size_t>(i)])) {
    case qm::kPointLine: return NODE_LINE;
    case qm::kPointBezier: return NODE_CURVE;
    default: break;
    }
    switch (SegmentKindAfter(i)) {
    case SegmentKind::Curve: return NODE_CURVE;
    case SegmentKind::Line: return NODE_LINE;
    default: return NODE_NONE;
    }
}
