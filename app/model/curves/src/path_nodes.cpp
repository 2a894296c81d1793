#include "curves/path_nodes.h"

#include "curves/bezier.h"

#include <algorithm>
#include <cmath>
#include <vector>

using qm::Path;
using qm::PointF;

namespace {

bool NearNode(PointF p, float x, float y)
{
    return std::fabs(p.x - x) <= kNodeHitTolerance && std::fabs(p.y - y) <= kNodeHitTolerance;
}

// Parameter of the foot of (x, y) on the segment a-b, within 0..1.
double SegmentParam(PointF a, PointF b, float x, float y)
{
    double vx = double(b.x) - a.x, vy = double(b.y) - a.y, len2 = vx * vx + vy * vy;
    if (len2 == 0.0)
        return 0.0;
    return std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0);
}

bool LineUnderPoint(Path& probe, PointF a, PointF b, float x, float y)
{
    probe.Reset();
    probe.AddLine(a.x, a.y, b.x, b.y);
    return probe.IsOutlineVisible(x, y, kSegmentHitPenWidth);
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

int HitTestPathSegment(const Path& path, float x, float y, int& index, double& t)
{
    index = 0;
    t = 0.0;
    const auto pts = path.Points();
    const auto types = path.Types();
    const std::size_t n = pts.size();
    if (n < 2 || !qm::ClosesFigure(types[n - 1]))
        return 0;
    auto found = [&](std::size_t at, double param) {
        index = static_cast<int>(at);
        t = param;
        return 1;
    };
    Path probe;
    std::size_t figureStart = 0, bezierCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = qm::PointKind(types[i]);
        if (kind == qm::kPointStart) {
            figureStart = i;
            bezierCount = 0;
            if (NearNode(pts[i], x, y))
                return found(i, 0.0);
        } else if (kind == qm::kPointLine) {
            if (pts[i] == pts[i - 1])
                continue;
            if (NearNode(pts[i], x, y))
                return found(i, 0.0);
            if (LineUnderPoint(probe, pts[i - 1], pts[i], x, y))
                return found(i - 1, SegmentParam(pts[i - 1], pts[i], x, y));
        } else if (++bezierCount % 3 == 0 && i >= figureStart + 3) {
            if (NearNode(pts[i], x, y))
                return found(i, 0.0);
            const std::span<const PointF, 4> cubic(pts.data() + i - 3, 4);
            probe.Reset();
            probe.AddBeziers(cubic);
            double param = 0.0;
            if (probe.IsOutlineVisible(x, y, kSegmentHitPenWidth) && FindBezierParam(cubic, x, y, param))
                return found(i - 3, param);
        }
    }
    const std::size_t last = n - 1;
    if (!(pts[last] == pts[figureStart]) && LineUnderPoint(probe, pts[last], pts[figureStart], x, y))
        return found(last, SegmentParam(pts[last], pts[figureStart], x, y));
    return 0;
}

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
    auto closingPoint = [&] {
        if (!(pts[n - 1] == pts[0]))
            out.Add(pts[0], qm::kPointLine);
    };
    if (t == 0.0) {
        // The figure only turns to start at node k. A line into k becomes the
        // closing edge; a curve into k ends on the new start.
        if (k == 0 || (k == n - 1 && pts[n - 1] == pts[0]))
            return;
        out.Add(pts[k], qm::kPointStart);
        copyRange(k + 1, n - 1);
        closingPoint();
        copyRange(1, kind(k) == qm::kPointLine ? k - 1 : k);
        out.types.back() |= qm::kPointClose;
        Path::FromArrays(out.points, out.types, path, path.GetFillMode());
        return;
    }
    if (k < n - 1 && kind(k + 1) == qm::kPointLine) {
        out.Add(Lerp(pts[k], pts[k + 1], t), qm::kPointStart);
        copyRange(k + 1, n - 1);
        closingPoint();
        copyRange(1, k);
    } else if (k < n - 1 && kind(k + 1) == qm::kPointBezier) {
        if (k + 3 >= n)
            return;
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
        out.Add(Lerp(pts[k], pts[0], t), qm::kPointStart);
        out.Add(pts[0], qm::kPointLine);
        copyRange(1, k);
    } else {
        return;
    }
    out.types.back() |= qm::kPointClose;
    Path::FromArrays(out.points, out.types, path, path.GetFillMode());
}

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
                out.types.back() = qm::PointKind(types[last]);
                out.Add(pts[f.first], qm::kPointLine | qm::kPointClose);
            }
        }
        if (Path::FromArrays(out.points, out.types, path, path.GetFillMode()) != qm::PathStatus::Ok)
            return;
    }
    path.Reverse();
}
