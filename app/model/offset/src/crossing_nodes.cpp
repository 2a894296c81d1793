// The crossing search: a segment grid proposes the pairs, which are then
// tested in the order of the plain loops over outlines and segments.
#include "offset/crossings.h"
#include "offset/offset_geometry.h"
#include "segment_grid_p.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using offset_detail::GridSegment;
using offset_detail::SegmentGrid;

constexpr float kEndNear = 0.001f;

bool Near(qm::PointF p, qm::PointF q)
{
    return std::fabs(static_cast<double>(p.x) - q.x) <= kEndNear && std::fabs(static_cast<double>(p.y) - q.y) <= kEndNear;
}

struct SegmentRef {
    int outline;
    int segment;
};

// A pair in loop order: outline F, outline G (F itself first), then the
// segment of F and the segment of G.
struct PairKey {
    int f, g, sf, sg;
    friend bool operator<(const PairKey& a, const PairKey& b)
    {
        return std::tie(a.f, a.g, a.sf, a.sg) < std::tie(b.f, b.g, b.sf, b.sg);
    }
};

double Extent(std::span<const std::vector<qm::PointF>> outlines)
{
    double e = 0.0;
    for (const auto& o : outlines)
        for (qm::PointF p : o)
            e = std::fmax(e, std::fmax(std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))));
    return e;
}

// Pairs the plain loops would test and that the grid does not rule out.
std::vector<PairKey> CandidatePairs(std::span<const std::vector<qm::PointF>> outlines)
{
    std::vector<GridSegment> segments;
    std::vector<SegmentRef> refs;
    for (int o = 0; o < static_cast<int>(outlines.size()); ++o)
        for (int k = 0; k + 1 < static_cast<int>(outlines[o].size()); ++k) {
            segments.push_back({outlines[o][k], outlines[o][k + 1]});
            refs.push_back({o, k});
        }
    const SegmentGrid grid(segments, 1e-6 * (1.0 + Extent(outlines)), 0.0);
    std::vector<PairKey> keys;
    for (const auto& [i, j] : grid.CandidatePairs()) {
        SegmentRef a = refs[i], b = refs[j];
        if (a.outline > b.outline || (a.outline == b.outline && a.segment > b.segment))
            std::swap(a, b);
        if (a.outline == b.outline && b.segment < a.segment + 2)
            continue;
        keys.push_back({a.outline, b.outline, a.segment, b.segment});
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ParameterLess(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

} // namespace

std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side)
{
    std::vector<CrossingNode> nodes;
    for (const PairKey& k : CandidatePairs(outlines)) {
        const auto& f = outlines[k.f];
        const auto& g = outlines[k.g];
        const SegmentF a{f[k.sf], f[k.sf + 1]}, b{g[k.sg], g[k.sg + 1]};
        SegmentCrossing c;
        if (!IntersectSegments(a, b, side, c))
            continue;
        const bool firstAndLast = k.sf == 0 && k.sg == static_cast<int>(g.size()) - 2;
        if (firstAndLast && Near(c.point, f.front()) && (k.f == k.g || Near(c.point, g.back())))
            continue;
        nodes.push_back({k.f, k.sf, c.point, c.flag});
        nodes.push_back({k.g, k.sg, c.point, 1 - c.flag});
    }
    std::vector<double> parameter(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& o = outlines[nodes[i].outline];
        parameter[i] = SegmentParameter({o[nodes[i].segment], o[nodes[i].segment + 1]}, nodes[i].point);
    }
    std::vector<std::size_t> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const CrossingNode &a = nodes[x], &b = nodes[y];
        if (a.outline != b.outline)
            return a.outline < b.outline;
        if (a.segment != b.segment)
            return a.segment < b.segment;
        return ParameterLess(parameter[x], parameter[y]);
    });
    std::vector<CrossingNode> sorted;
    sorted.reserve(nodes.size());
    for (std::size_t i : order)
        sorted.push_back(nodes[i]);
    return sorted;
}
