#include "path2d/path.h"

#include "cubic_p.h"
#include "flatness_p.h"

#include <new>

namespace qm {

namespace {

bool IsCubic(std::span<const std::uint8_t> types, std::size_t i)
{
    return PointKind(types[i]) == kPointBezier && i + 2 < types.size();
}

// Pieces per cubic, in path order, and the number of flattened points.
std::size_t CountPieces(std::span<const PointF> points, std::span<const std::uint8_t> types, double flatness,
                        std::vector<int>& pieces)
{
    pieces.reserve(points.size() / 3);
    std::size_t total = 0;
    for (std::size_t i = 0; i < points.size();) {
        if (IsCubic(types, i)) {
            const int n = detail::CubicPieces(points[i - 1], points[i], points[i + 1], points[i + 2], flatness);
            pieces.push_back(n);
            total += static_cast<std::size_t>(n);
            i += 3;
        } else {
            ++total;
            ++i;
        }
    }
    return total;
}

// Calls line(i) for each point i that is not a Bezier point, and
// curve(point) for each point of the flattened cubic that ends at point
// i + 2, then curveEnd(i + 2).
template <class Line, class Curve, class CurveEnd>
void EmitFlattened(std::span<const PointF> points, std::span<const std::uint8_t> types, const std::vector<int>& pieces,
                   Line&& line, Curve&& curve, CurveEnd&& curveEnd)
{
    std::size_t cubic = 0;
    for (std::size_t i = 0; i < points.size();) {
        if (!IsCubic(types, i)) {
            line(i);
            ++i;
            continue;
        }
        detail::EmitCubicPoints(points[i - 1], points[i], points[i + 1], points[i + 2], pieces[cubic++], curve);
        curveEnd(i + 2);
        i += 3;
    }
}

} // namespace

PathStatus Path::Flatten(float flatness)
{
    try {
        std::vector<int> pieces;
        const std::size_t total = CountPieces(points_, types_, detail::UsableFlatness(flatness), pieces);
        if (pieces.empty())
            return PathStatus::Ok;
        std::vector<PointF> pts(total);
        std::vector<std::uint8_t> types(total, kPointLine);
        std::size_t out = 0;
        EmitFlattened(
            points_, types_, pieces,
            [&](std::size_t i) {
                pts[out] = points_[i];
                types[out++] = types_[i];
            },
            [&](PointF q) { pts[out++] = q; },
            [&](std::size_t end) {
                types[out - 1] = static_cast<std::uint8_t>((types_[end] & ~kPointKindMask) | kPointLine);
            });
        points_.swap(pts);
        types_.swap(types);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

PathStatus Path::FlattenedPoints(float flatness, std::vector<PointF>& out) const
{
    try {
        std::vector<int> pieces;
        const std::size_t total = CountPieces(points_, types_, detail::UsableFlatness(flatness), pieces);
        std::vector<PointF> pts(total);
        std::size_t at = 0;
        EmitFlattened(
            points_, types_, pieces, [&](std::size_t i) { pts[at++] = points_[i]; }, [&](PointF q) { pts[at++] = q; },
            [](std::size_t) {});
        out.swap(pts);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

} // namespace qm
