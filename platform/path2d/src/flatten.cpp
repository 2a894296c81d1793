#include "path2d/path.h"

#include "cubic_p.h"
#include "flatness_p.h"

#include <new>

namespace qm {

PathStatus Path::Flatten(float flatness)
{
    const double f = detail::UsableFlatness(flatness);
    const std::size_t count = points_.size();
    auto isCubic = [&](std::size_t i) { return PointKind(types_[i]) == kPointBezier && i + 2 < count; };
    try {
        // Pieces per cubic, in path order; the first pass finds them once.
        std::vector<int> pieces;
        pieces.reserve(count / 3);
        std::size_t total = 0;
        for (std::size_t i = 0; i < count;) {
            if (isCubic(i)) {
                const int n = detail::CubicPieces(points_[i - 1], points_[i], points_[i + 1], points_[i + 2], f);
                pieces.push_back(n);
                total += static_cast<std::size_t>(n);
                i += 3;
            } else {
                ++total;
                ++i;
            }
        }
        if (pieces.empty())
            return PathStatus::Ok;
        std::vector<PointF> pts(total);
        std::vector<std::uint8_t> types(total, kPointLine);
        std::size_t out = 0, cubic = 0;
        for (std::size_t i = 0; i < count;) {
            if (!isCubic(i)) {
                pts[out] = points_[i];
                types[out++] = types_[i];
                ++i;
                continue;
            }
            PointF p0 = points_[i - 1], p1 = points_[i], p2 = points_[i + 1], p3 = points_[i + 2];
            detail::EmitCubicPoints(p0, p1, p2, p3, pieces[cubic++], [&](PointF q) { pts[out++] = q; });
            types[out - 1] = static_cast<std::uint8_t>((types_[i + 2] & ~kPointKindMask) | kPointLine);
            i += 3;
        }
        points_.swap(pts);
        types_.swap(types);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

} // namespace qm
