// Deleting nodes on a linked working copy of the path, so a thousand
// deletions cost one rebuild. Nodes go highest index first: the points a
// deletion looks at below its node are then still the original ones, and
// the ones above it are reached through the links.
#include "curves/node_edit.h"

#include <algorithm>

namespace {

// The flag bits beside the point kind, among them the one that closes a figure; they must survive
// a change of kind.
constexpr std::uint8_t kHighBits = static_cast<std::uint8_t>(~qm::kPointKindMask);

// Indices keep their original numbering for the object's whole life, and removed points are just
// unlinked and marked. That is why Build must be given the same, still unchanged path the
// constructor read.
class NodeDeleter {
public:
    explicit NodeDeleter(const qm::Path& path);
    bool Delete(int i);
    bool Build(qm::Path& path) const;

private:
    // first, last and count follow the surviving points, control points included. twin means that
    // a closed figure's last point repeats its first.
    struct Figure {
        int first = 0;
        int last = 0;
        int count = 0;
        bool closed = false;
        bool twin = false;
    };

    SegmentKind KindOf(int k) const;
    void Remove(int k);
    void Retype(int k, std::uint8_t kind);
    void MovePoint(int k, qm::PointF p);
    bool DeleteFirst(Figure& f, SegmentKind before, SegmentKind after);

    std::vector<qm::PointF> points_;
    std::vector<std::uint8_t> types_;
    std::vector<int> next_, prev_, figureOf_;
    // Roles are 0 for a node and 1 or 2 for a curve's control points. They are not recomputed,
    // which works because a deletion takes control points in pairs and leaves the remaining curves
    // with one of each role.
    std::vector<std::uint8_t> role_;
    std::vector<char> alive_, changed_;
    std::vector<Figure> figures_;
};

NodeDeleter::NodeDeleter(const qm::Path& path)
    : points_(path.Points().begin(), path.Points().end()), types_(path.Types().begin(), path.Types().end())
{
    const PathNodeRules rules(path);
    const int n = rules.Count();
    next_.resize(static_cast<std::size_t>(n));
    prev_.resize(static_cast<std::size_t>(n));
    figureOf_.resize(static_cast<std::size_t>(n));
    role_.resize(static_cast<std::size_t>(n));
    alive_.assign(static_cast<std::size_t>(n), 1);
    changed_.assign(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        // The links run on across figure borders, with -1 and n as the outer ends; Remove checks
        // for both before writing.
        next_[static_cast<std::size_t>(k)] = k + 1;
        prev_[static_cast<std::size_t>(k)] = k - 1;
        figureOf_[static_cast<std::size_t>(k)] = rules.FigureIndexOf(k);
        role_[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(rules.RoleOf(k));
    }
    for (const qm::FigureSpan& span : rules.Figures()) {
        const int first = static_cast<int>(span.first);
        figures_.push_back({first, first + static_cast<int>(span.count) - 1, static_cast<int>(span.count), span.closed,
                            rules.HasTwin(span)});
    }
}

SegmentKind NodeDeleter::KindOf(int k) const
{
    switch (qm::PointKind(types_[static_cast<std::size_t>(k)])) {
    case qm::kPointLine: return SegmentKind::Line;
    case qm::kPointBezier: return SegmentKind::Curve;
    default: return SegmentKind::None;
    }
}

// Unlinks one point and keeps its figure's ends and count right. If the last point goes, its flags
// move to the point before it, so a closed figure stays closed.
void NodeDeleter::Remove(int k)
{
    const auto at = static_cast<std::size_t>(k);
    Figure& f = figures_[static_cast<std::size_t>(figureOf_[at])];
    const int before = prev_[at], after = next_[at];
    if (k == f.last && k != f.first) {
        types_[static_cast<std::size_t>(before)] |= static_cast<std::uint8_t>(types_[at] & kHighBits);
        changed_[static_cast<std::size_t>(before)] = 1;
        f.last = before;
    }
    if (k == f.first)
        f.first = after;
    --f.count;
    if (before >= 0)
        next_[static_cast<std::size_t>(before)] = after;
    if (after < static_cast<int>(next_.size()))
        prev_[static_cast<std::size_t>(after)] = before;
    alive_[at] = 0;
}

void NodeDeleter::Retype(int k, std::uint8_t kind)
{
    std::uint8_t& type = types_[static_cast<std::size_t>(k)];
    type = static_cast<std::uint8_t>((type & kHighBits) | kind);
    changed_[static_cast<std::size_t>(k)] = 1;
}

void NodeDeleter::MovePoint(int k, qm::PointF p)
{
    points_[static_cast<std::size_t>(k)] = p;
    changed_[static_cast<std::size_t>(k)] = 1;
}

// Returns false and changes nothing for an index out of range, a point already removed, a control
// point, or a figure that would become too small. The cases below pick which control points go
// along, so that the neighbours still form whole lines and curves.
bool NodeDeleter::Delete(int i)
{
    if (i < 0 || i >= static_cast<int>(alive_.size()) || alive_[static_cast<std::size_t>(i)] == 0 ||
        role_[static_cast<std::size_t>(i)] != 0)
        return false;
    Figure& f = figures_[static_cast<std::size_t>(figureOf_[static_cast<std::size_t>(i)])];
    // A closing twin is the same corner as the first point, so the deletion is carried out there.
    // From here on, i == f.last implies a figure without a twin.
    if (f.twin && i == f.last)
        i = f.first;
    if (f.first == f.last)
        return false;
    const auto next = [&](int k) { return next_[static_cast<std::size_t>(k)]; };
    const auto prev = [&](int k) { return prev_[static_cast<std::size_t>(k)]; };
    // A point's type describes the segment that arrives at it. The first point has no such segment
    // of its own, so it takes the twin's or the implicit closing line.
    const SegmentKind before = i == f.first ? (f.twin ? KindOf(f.last) : f.closed ? SegmentKind::Line : SegmentKind::None)
                                            : KindOf(i);
    const SegmentKind after = i == f.last ? (f.closed && !f.twin ? SegmentKind::Line : SegmentKind::None) : KindOf(next(i));
    // A straight node goes alone; a curve on either side takes two control
    // points along.
    const int removed = before == SegmentKind::Curve || after == SegmentKind::Curve ? 3 : 1;
    // With a twin two distinct corners must remain, hence three points. A triangle stored as 4
    // points can lose one corner, but a second deletion would leave 2 and is refused.
    if (f.count - removed < (f.twin ? 3 : 2))
        return false;
    if (i == f.first)
        return DeleteFirst(f, before, after);
    if (i == f.last) { // open, or closed by an edge of its own
        if (before == SegmentKind::Curve) {
            const int c2 = prev(i), c1 = prev(c2);
            // Each of the three is the figure's last point when its turn comes, so the flags pass
            // down to the node before the curve.
            Remove(i);
            Remove(c2);
            Remove(c1);
        } else {
            Remove(i);
        }
        return true;
    }
    if (before == SegmentKind::Line && after == SegmentKind::Line) {
        Remove(i);
    } else if (before == SegmentKind::Curve && after == SegmentKind::Curve) {
        // Two curves become one that keeps the outer handles: A a1 a2 N b1 b2 B turns into A a1 b2
        // B.
        const int c2 = prev(i), c1 = next(i);
        Remove(c2);
        Remove(i);
        Remove(c1);
    } else if (before == SegmentKind::Curve) { // the curve joins the line after it
        const int c2 = prev(i), c1 = prev(c2);
        Remove(c1);
        Remove(c2);
        Remove(i);
    } else { // the line runs on to the end of the curve after it
        const int c1 = next(i), c2 = next(c1), end = next(c2);
        Remove(i);
        Remove(c1);
        Remove(c2);
        // The end node was the third point of a curve whose control points are now gone, so it has
        // to become a line point.
        Retype(end, qm::kPointLine);
    }
    return true;
}

// Deletes the opening node and makes the next surviving node the start. With a twin, the segment
// arriving at the old start has to be led to the new one as well.
bool NodeDeleter::DeleteFirst(Figure& f, SegmentKind before, SegmentKind after)
{
    // Remove moves f.first along, so the original index is kept here.
    const int i = f.first, last = f.last;
    const auto next = [&](int k) { return next_[static_cast<std::size_t>(k)]; };
    const auto prev = [&](int k) { return prev_[static_cast<std::size_t>(k)]; };
    int start = next(i);
    if (after == SegmentKind::Curve) {
        const int c1 = start, c2 = next(c1);
        start = next(c2);
        // Takes over the outer handle of the removed curve: with A a1 a2 B ... z1 z2 A, the figure
        // becomes B ... z1 a2 B.
        if (f.twin && before == SegmentKind::Curve) // the two curves merge over the seam
            MovePoint(prev(last), points_[static_cast<std::size_t>(c2)]);
        Remove(i);
        Remove(c1);
        Remove(c2);
    } else {
        Remove(i);
        if (f.twin && before == SegmentKind::Curve) { // the last curve becomes the closing line
            const int c2 = prev(last), c1 = prev(c2);
            Remove(c2);
            Remove(c1);
            Retype(last, qm::kPointLine);
        }
    }
    Retype(start, qm::kPointStart);
    // The twin is recognised by equal coordinates, so it must follow the start or the figure would
    // gain a closing edge.
    if (f.twin)
        MovePoint(last, points_[static_cast<std::size_t>(start)]);
    return true;
}

// Walking k upwards gives one operation per index in rising order, as SplicePath requires.
// Untouched points need no entry, since they are copied from the path.
bool NodeDeleter::Build(qm::Path& path) const
{
    std::vector<SpliceOp> ops;
    for (std::size_t k = 0; k < alive_.size(); ++k) {
        if (alive_[k] == 0)
            ops.push_back({static_cast<int>(k), SpliceOp::Kind::Remove, {}, 0});
        else if (changed_[k] != 0)
            ops.push_back({static_cast<int>(k), SpliceOp::Kind::Replace, points_[k], types_[k]});
    }
    return SplicePath(path, ops, path);
}

} // namespace

// Returns how many nodes were really deleted; refused ones are not counted. If the rebuild fails
// the result is 0 and the path stays as it was.
int DeleteNodes(qm::Path& path, std::span<const int> nodes)
{
    const PathNodeRules rules(path);
    std::vector<int> order;
    for (int i : nodes) {
        // Twins are mapped to the opening point before sorting, so a corner named by both indices
        // goes once and in its proper turn. In a figure of points 0 to 4 with a twin, the request
        // 4, 0, 2 becomes 2, 0.
        const int twin = rules.OpeningTwinOf(i);
        order.push_back(twin != kNoIndex ? twin : i);
    }
    std::sort(order.begin(), order.end(), std::greater<>());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    NodeDeleter deleter(path);
    int deleted = 0;
    for (int i : order)
        deleted += deleter.Delete(i) ? 1 : 0;
    if (deleted == 0 || !deleter.Build(path))
        return 0;
    return deleted;
}
