// The crossing search: a sweep along x proposes the pairs; the nodes are then
// sorted as the plain loops over outlines and segments would have sorted
// them, equal ones in the order those loops find them.
#include "offset/crossings.h"
#include "offset/offset_geometry.h"
#include "segment_grid_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>

namespace {

using offset_detail::SegmentBox;

constexpr float kEndNear = 0.001f;

bool Near(qm::PointF p, qm::PointF q)
{
    return std::fabs(static_cast<double>(p.x) - q.x) <= kEndNear && std::fabs(static_cast<double>(p.y) - q.y) <= kEndNear;
}

struct SegmentRef {
    int outline;
    int segment;
};

// A node with what orders it: its parameter along its segment, then the
// pair that found it in the order of the loops (outline F, outline G with F
// itself first, F's segment, G's segment), then F's node before G's.
struct FoundNode {
    CrossingNode node;
    double parameter;
    std::tuple<int, int, int, int, int> found;
};

bool ParameterLess(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

bool NodeLess(const FoundNode& a, const FoundNode& b)
{
    if (a.node.outline != b.node.outline)
        return a.node.outline < b.node.outline;
    if (a.node.segment != b.node.segment)
        return a.node.segment < b.node.segment;
    if (ParameterLess(a.parameter, b.parameter))
        return true;
    if (ParameterLess(b.parameter, a.parameter))
        return false;
    return a.found < b.found;
}

double Extent(std::span<const std::vector<qm::PointF>> outlines)
{
    double e = 0.0;
    for (const auto& o : outlines)
        for (qm::PointF p : o)
            e = std::max(std::max(e, std::fabs(static_cast<double>(p.x))), std::fabs(static_cast<double>(p.y)));
    return e;
}

// A segment's box, its right and lower sides moved out by the margin.
struct Swept {
    double x0, y0, x1, y1;
    std::uint32_t index;
};

// Unsigned keys in the order of the floats they come from.
std::uint32_t OrderKey(float v)
{
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// The boxes with finite coordinates (the others cross nothing) in order of
// their left ends, equal ends in index order: a radix sort of key and index
// pairs over the bytes of the key's distance from the smallest key, lowest
// byte first, as many bytes as the keys' range needs.
std::vector<Swept> SortedByLeftEnd(const std::vector<SegmentBox>& boxes, double margin)
{
    std::vector<std::uint64_t> keyed, other;
    keyed.reserve(boxes.size());
    std::uint32_t lowest = 0xFFFFFFFFu, highest = 0;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const SegmentBox& b = boxes[i];
        if (!(std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) && std::isfinite(b.y1)))
            continue;
        const std::uint32_t key = OrderKey(static_cast<float>(b.x0));
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
        keyed.push_back(static_cast<std::uint64_t>(key) << 32 | i);
    }
    const std::uint32_t range = keyed.empty() ? 0 : highest - lowest;
    other.resize(keyed.size());
    for (int shift = 0; shift < 32 && (range >> shift) != 0; shift += 8) {
        const auto digit = [&](std::uint64_t k) { return ((static_cast<std::uint32_t>(k >> 32) - lowest) >> shift) & 0xFF; };
        std::array<std::uint32_t, 257> start{};
        for (const std::uint64_t k : keyed)
            ++start[digit(k) + 1];
        for (std::size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        for (const std::uint64_t k : keyed)
            other[start[digit(k)]++] = k;
        keyed.swap(other);
    }
    std::vector<Swept> order;
    order.reserve(keyed.size());
    for (const std::uint64_t k : keyed) {
        const std::uint32_t i = static_cast<std::uint32_t>(k);
        const SegmentBox& b = boxes[i];
        order.push_back({b.x0, b.y0, b.x1 + margin, b.y1 + margin, i});
    }
    return order;
}

// All four sides are compared, with no early way out that the processor
// would have to guess.
bool BoxesMeet(const Swept& a, const Swept& b)
{
    return (a.x0 <= b.x1) & (b.x0 <= a.x1) & (a.y0 <= b.y1) & (b.y0 <= a.y1);
}

class CrossingSearch {
public:
    CrossingSearch(std::span<const std::vector<qm::PointF>> outlines, int side) : outlines_(outlines), side_(side)
    {
        std::size_t count = 0;
        for (const auto& o : outlines)
            count += o.empty() ? 0 : o.size() - 1;
        boxes_.reserve(count);
        refs_.reserve(count);
        for (int o = 0; o < static_cast<int>(outlines.size()); ++o)
            for (int k = 0; k + 1 < static_cast<int>(outlines[o].size()); ++k) {
                boxes_.push_back(offset_detail::BoxOf({outlines[o][k], outlines[o][k + 1]}));
                refs_.push_back({o, k});
            }
    }

    std::vector<CrossingNode> Run()
    {
        // Sweep along x: the segments in order of their left ends, each
        // tried against those whose left ends come before its right end.
        const double margin = 1e-6 * (1.0 + Extent(outlines_));
        const std::vector<Swept> order = SortedByLeftEnd(boxes_, margin);
        for (std::size_t at = 0; at < order.size(); ++at) {
            const Swept box = order[at];
            const std::uint32_t i = box.index;
            for (std::size_t next = at + 1; next < order.size() && order[next].x0 <= box.x1; ++next) {
                // Neighbours on one outline, whose boxes always meet, are
                // left out here rather than by TestPair.
                const std::uint32_t j = order[next].index;
                const std::uint32_t low = std::min(i, j), high = std::max(i, j);
                const bool neighbours = (high - low == 1) & (refs_[high].segment != 0);
                if (BoxesMeet(box, order[next]) & !neighbours)
                    TestPair(refs_[low], refs_[high]);
            }
        }
        std::sort(found_.begin(), found_.end(), NodeLess);
        std::vector<CrossingNode> nodes;
        nodes.reserve(found_.size());
        for (const FoundNode& f : found_)
            nodes.push_back(f.node);
        return nodes;
    }

private:
    // a comes first in the loops: an earlier outline, or an earlier segment.
    void TestPair(SegmentRef a, SegmentRef b)
    {
        if (a.outline == b.outline && b.segment < a.segment + 2)
            return;
        const auto& f = outlines_[a.outline];
        const auto& g = outlines_[b.outline];
        SegmentCrossing c;
        if (!IntersectSegments({f[a.segment], f[a.segment + 1]}, {g[b.segment], g[b.segment + 1]}, side_, c))
            return;
        const bool firstAndLast = a.segment == 0 && b.segment == static_cast<int>(g.size()) - 2;
        if (firstAndLast && Near(c.point, f.front()) && (a.outline == b.outline || Near(c.point, g.back())))
            return;
        Add({a.outline, a.segment, c.point, c.flag}, {a.outline, b.outline, a.segment, b.segment, 0});
        Add({b.outline, b.segment, c.point, 1 - c.flag}, {a.outline, b.outline, a.segment, b.segment, 1});
    }

    void Add(const CrossingNode& n, std::tuple<int, int, int, int, int> found)
    {
        const auto& o = outlines_[n.outline];
        found_.push_back({n, SegmentParameter({o[n.segment], o[n.segment + 1]}, n.point), found});
    }

    std::span<const std::vector<qm::PointF>> outlines_;
    int side_;
    std::vector<SegmentBox> boxes_;
    std::vector<SegmentRef> refs_;
    std::vector<FoundNode> found_;
};

} // namespace

std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side)
{
    return CrossingSearch(outlines, side).Run();
}
