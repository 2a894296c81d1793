/*
 * Answers four geometry questions about outlines with plain loops over segments and points,
 * without any search structure. The functions stand alone and keep nothing between calls. For
 * crossings and meeting boxes, segment k runs from point k to point k + 1, so a closing segment
 * exists only where the outline repeats its first point at the end. Crossings pass through a
 * sorted list, so their order does not depend on the order in which they were found.
 */
#include "plain_reference.h"

#include "offset/offset_geometry.h"
#include "offset/too_close.h"

#include <cmath>
#include <list>

namespace offset_test {

namespace {

// Compares each axis by itself, so a point off by 0.001 on both still counts as near.
bool Near(qm::PointF p, qm::PointF q)
{
    return std::fabs(static_cast<double>(p.x) - q.x) <= 0.001f && std::fabs(static_cast<double>(p.y) - q.y) <= 0.001f;
}

class NodeList {
public:
    // Keeps a view of the outlines, not a copy, so they must outlive the list.
    explicit NodeList(std::span<const std::vector<qm::PointF>> outlines) : outlines_(outlines) {}

    void Insert(const CrossingNode& n)
    {
        auto at = nodes_.begin();
        // Stops at the first node that n comes before. Equal nodes are passed over, so they keep
        // their order of insertion.
        while (at != nodes_.end() && !Before(n, *at))
            ++at;
        nodes_.insert(at, n);
    }
    std::vector<CrossingNode> Nodes() const { return {nodes_.begin(), nodes_.end()}; }

private:
    double Parameter(const CrossingNode& n) const
    {
        const auto& o = outlines_[n.outline];
        return SegmentParameter({o[n.segment], o[n.segment + 1]}, n.point);
    }
    bool Before(const CrossingNode& a, const CrossingNode& b) const
    {
        if (a.outline != b.outline)
            return a.outline < b.outline;
        if (a.segment != b.segment)
            return a.segment < b.segment;
        // Parameters are comparable only along one segment, which is why outline and segment are
        // settled first.
        return Parameter(a) < Parameter(b);
    }

    std::span<const std::vector<qm::PointF>> outlines_;
    std::list<CrossingNode> nodes_;
};

} // namespace

std::vector<CrossingNode> PlainCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side)
{
    NodeList list(outlines);
    const int count = static_cast<int>(outlines.size());
    for (int f = 0; f < count; ++f) {
        const auto& p = outlines[f];
        const int segs = static_cast<int>(p.size()) - 1;
        // Starting j at i + 2 leaves out the next segment, which shares an end with this one and
        // would meet it there.
        for (int i = 0; i < segs; ++i)
            for (int j = i + 2; j < segs; ++j) {
                SegmentCrossing c;
                if (!IntersectSegments({p[i], p[i + 1]}, {p[j], p[j + 1]}, side, c))
                    continue;
                // In a closed outline the first and last segments meet at the start point, which
                // is no crossing. A crossing of the two elsewhere still counts.
                if (i == 0 && j == segs - 1 && Near(c.point, p.front()))
                    continue;
                // A crossing gives two nodes at the same point, one on each segment, with opposite
                // flags.
                list.Insert({f, i, c.point, c.flag});
                list.Insert({f, j, c.point, 1 - c.flag});
            }
        for (int g = f + 1; g < count; ++g) {
            const auto& q = outlines[g];
            const int gsegs = static_cast<int>(q.size()) - 1;
            for (int a = 0; a < segs; ++a)
                for (int b = 0; b < gsegs; ++b) {
                    SegmentCrossing c;
                    if (!IntersectSegments({p[a], p[a + 1]}, {q[b], q[b + 1]}, side, c))
                        continue;
                    if (a == 0 && b == gsegs - 1 && Near(c.point, p.front()) && Near(c.point, q.back()))
                        continue;
                    list.Insert({f, a, c.point, c.flag});
                    list.Insert({g, b, c.point, 1 - c.flag});
                }
        }
    }
    return list.Nodes();
}

std::vector<offset_detail::SegmentPair> PlainMeetingSegments(std::span<const std::vector<qm::PointF>> outlines,
                                                            double margin)
{
    struct Box {
        double x0, y0, x1, y1;
    };
    const auto boxOf = [&](int o, int k) {
        const qm::PointF a = outlines[o][k], b = outlines[o][k + 1];
        // Each overlap test compares a lower side with an upper one, so widening the upper sides
        // alone covers gaps up to the margin. With margin 0.1, boxes ending at 1 and starting at
        // 1.05 meet, as 1.05 <= 1.1.
        return Box{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x) + margin, std::fmax(a.y, b.y) + margin};
    };
    // fmin and fmax pass over a NaN and would build a box from the other end alone, so such
    // segments are dropped beforehand.
    const auto finite = [&](int o, int k) {
        const qm::PointF a = outlines[o][k], b = outlines[o][k + 1];
        return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
    };
    std::vector<offset_detail::SegmentPair> pairs;
    const int count = static_cast<int>(outlines.size());
    for (int f = 0; f < count; ++f)
        for (int i = 0; i + 1 < static_cast<int>(outlines[f].size()); ++i)
            for (int g = f; g < count; ++g)
                for (int j = g == f ? i + 2 : 0; j + 1 < static_cast<int>(outlines[g].size()); ++j) {
                    if (!finite(f, i) || !finite(g, j))
                        continue;
                    const Box a = boxOf(f, i), b = boxOf(g, j);
                    if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1)
                        pairs.push_back({{f, i}, {g, j}});
                }
    return pairs;
}

bool PlainPolylineTooClose(std::span<const qm::PointF> points, std::span<const qm::PointF> vertices, float distance)
{
    // The comparison is strict: a point exactly at the limit is not too close. Fewer than two
    // vertices give false.
    const double limit = TooCloseLimit(distance);
    for (std::size_t k = 1; k < vertices.size(); ++k)
        for (qm::PointF q : points)
            if (DistanceToSegment(q, vertices[k - 1], vertices[k]) < limit)
                return true;
    return false;
}

int PlainLeftSideOutside(std::span<const qm::PointF> p, bool closed)
{
    constexpr double kPi = 3.1415926535, kTwoPi = 6.283185307;
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double dx = static_cast<double>(p[k].x) - p[k - 1].x, dy = static_cast<double>(p[k].y) - p[k - 1].y;
        const double len = std::hypot(dx, dy);
        if (!(len >= 0.005))
            continue;
        // A probe 0.001 off the segment's middle, towards (-dy, dx). The first segment of at least
        // 0.005 decides the answer.
        const double px = p[k - 1].x + dx / 2 - 0.001 * dy / len, py = p[k - 1].y + dy / 2 + 0.001 * dx / len;
        std::vector<double> angles;
        for (qm::PointF q : p)
            angles.push_back(std::atan2(q.y - py, q.x - px));
        // Repeating the first angle adds the turn of the closing segment, so a simple ring sums to
        // a full turn around a probe inside it and to 0 around one outside.
        if (closed)
            angles.push_back(angles.front());
        // Each step's turn, brought within half a turn.
        double sum = 0.0;
        for (std::size_t i = 1; i < angles.size(); ++i) {
            const double d = angles[i - 1] - angles[i];
            // Going from angle 3 to -3 gives d = 6, which becomes 6 - 6.283 = -0.283, the short
            // way round.
            sum += d > kPi ? d - kTwoPi : d < -kPi ? d + kTwoPi : d;
        }
        // More than half a turn means that the probe is enclosed, so the left side is inside. For
        // the open line (0, 0) to (50, 0) the sum is just under half a turn, and the result is 1.
        return std::fabs(sum) > kPi ? 0 : 1;
    }
    return 0;
}

} // namespace offset_test
