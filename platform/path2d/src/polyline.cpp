/*
 * Makes a path of one open figure by taking over the caller's vector; the types are allocated
 * first, so running out of memory leaves both out's figures and points intact.
 */
#include "path2d/path.h"

#include "finite_p.h"

#include <new>

namespace qm {

PathStatus Path::FromPolyline(std::vector<PointF>&& points, Path& out)
{
    if (points.empty() || !detail::AllFinite(points))
        return out.Fail(PathStatus::InvalidParameter);
    try {
        std::vector<std::uint8_t> types(points.size(), kPointLine);
        types.front() = kPointStart;
        out.points_ = std::move(points);
        out.types_ = std::move(types);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return out.Fail(PathStatus::OutOfMemory);
    }
}

} // namespace qm
