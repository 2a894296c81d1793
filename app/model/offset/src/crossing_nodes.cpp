// The crossing search: the segment pairs whose boxes meet are tried, and
// the nodes sorted as the plain loops over outlines and segments would have
// sorted them, equal ones in the order those loops find them.
#include "offset/crossings.h"
#include "offset/offset_geometry.h"
#include "crossing_scratch_p.h"
#include "meeting_segments_p.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

namespace {

constexpr float kEndNear = 0.001f;

bool Near(qm::PointF p, qm::PointF q)
{
    return std::fabs(static_cast<double>(p.x) - q.x) <= kEndNear && std::fabs(static_cast<double>(p.y) - q.y) <= kEndNear;
}

using offset_detail::SegmentRef;

using offset_detail::FoundNode;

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

// The largest coordinate size; not-a-number is passed over. Taken in float,
// which holds every coordinate exactly; the largest does not depend on the
// order, so SSE2 takes four coordinates at a time.
double Extent(std::span<const std::vector<qm::PointF>> outlines)
{
    float e = 0.0f;
    for (const auto& o : outlines) {
        std::size_t k = 0;
#if defined(__SSE2__)
        if (o.size() >= 2) {
            const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
            const auto load = [&](std::size_t i) {
                return _mm_and_ps(_mm_loadu_ps(reinterpret_cast<const float*>(o.data() + i)), abs);
            };
            // Four maxima side by side, so that each waits on its own only;
            // not-a-number leaves a maximum as it was.
            __m128 m0 = _mm_setzero_ps(), m1 = m0, m2 = m0, m3 = m0;
            for (; k + 8 <= o.size(); k += 8) {
                m0 = _mm_max_ps(load(k), m0);
                m1 = _mm_max_ps(load(k + 2), m1);
                m2 = _mm_max_ps(load(k + 4), m2);
                m3 = _mm_max_ps(load(k + 6), m3);
            }
            for (; k + 2 <= o.size(); k += 2)
                m0 = _mm_max_ps(load(k), m0);
            __m128 m = _mm_max_ps(_mm_max_ps(m0, m1), _mm_max_ps(m2, m3));
            m = _mm_max_ps(m, _mm_movehl_ps(m, m));
            m = _mm_max_ps(m, _mm_shuffle_ps(m, m, 1));
            e = std::max(e, _mm_cvtss_f32(m));
        }
#endif
        for (; k < o.size(); ++k)
            e = std::max(std::max(e, std::fabs(o[k].x)), std::fabs(o[k].y));
    }
    return e;
}

class CrossingSearch {
public:
    CrossingSearch(std::span<const std::vector<qm::PointF>> outlines, int side, CrossingScratch::Buffers& room)
        : outlines_(outlines), side_(side), room_(room), found_(room.found)
    {
        found_.clear();
    }

    std::vector<CrossingNode> Run()
    {
        std::vector<offset_detail::SegmentPair>& pairs = room_.pairs;
        pairs.clear();
        offset_detail::AppendMeetingSegments(outlines_, 1e-6 * (1.0 + Extent(outlines_)), pairs, room_.pairRoom);
        found_.reserve(2 * pairs.size());
        for (const offset_detail::SegmentPair& p : pairs)
            TestPair(p.first, p.second);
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
    CrossingScratch::Buffers& room_;
    std::vector<FoundNode>& found_;
};

} // namespace

CrossingScratch::CrossingScratch() : buffers_(std::make_unique<Buffers>()) {}
CrossingScratch::~CrossingScratch() = default;

std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side,
                                            CrossingScratch& scratch)
{
    return CrossingSearch(outlines, side, scratch.Get()).Run();
}

std::vector<CrossingNode> FindCrossingNodes(std::span<const std::vector<qm::PointF>> outlines, int side)
{
    CrossingScratch scratch;
    return FindCrossingNodes(outlines, side, scratch);
}
