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
        std::size_t total = 0;
        bool curved = false;
        for (std::size_t i = 0; i < count;) {
            if (isCubic(i)) {
                total += detail::CubicPieces(points_[i - 1], points_[i], points_[i + 1], points_[i + 2], f);
                curved = true;
                i += 3;
            } else {
                ++total;
                ++i;
            }
        }
        if (!curved)
            return PathStatus::Ok;
        std::vector<PointF> pts;
        std::vector<std::uint8_t> types;
        pts.reserve(total);
        types.reserve(total);
        for (std::size_t i = 0; i < count;) {
            if (!isCubic(i)) {
                pts.push_back(points_[i]);
                types.push_back(types_[i]);
                ++i;
                continue;
            }
            PointF p0 = points_[i - 1], p1 = points_[i], p2 = points_[i + 1], p3 = points_[i + 2];
            int n = detail::CubicPieces(p0, p1, p2, p3, f);
            detail::EmitCubicPoints(p0, p1, p2, p3, n, [&](PointF q) {
                pts.push_back(q);
                types.push_back(kPointLine);
            });
            types.back() = static_cast<std::uint8_t>((types_[i + 2] & ~kPointKindMask) | kPointLine);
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
