/*
 * Divides shapes into bands that fit the machine's reach in y, for jobs longer than the table that
 * are fed through. Machine y is the negated drawing y, so a shape's far edge is -y and its near
 * edge -(y + height). FeedBandWalk takes the first band when constructed and one more on each
 * Next; without feed mode a single band holds all shapes at offset 0.
 */
#include "builder/feed_bands.h"

#include "settings/settings_globals.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Least machine y of the shapes: the least -(y + height).
double NearestEdge(const std::vector<std::size_t>& shapes, std::span<const qm::RectF> bounds)
{
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i : shapes) {
        const qm::RectF& r = bounds[i];
        least = std::min(least, -(static_cast<double>(r.y) + r.height));
    }
    return least;
}

std::int32_t AtLeastOne(std::int32_t count)
{
    return count < 1 ? 1 : count;
}

} // namespace

bool UseFeedMode(const qm::RectF& all)
{
    // Needs a drawing that reaches past the range and no array: with a range of 600 and a top at y
    // = -900, 600 < 900 holds.
    return g_SysConfig.IFWITHFEED != 0 && g_SoftConfig.IfImmediateOut == 0 &&
           static_cast<double>(g_SysConfig.WorkBench.RangeY) < -static_cast<double>(all.y) &&
           AtLeastOne(g_ArrayParam.ArrayNumX) <= 1 && AtLeastOne(g_ArrayParam.ArrayNumY) <= 1;
}

double TakeFeedBand(std::vector<std::size_t>& rest, std::vector<std::size_t>& band, bool first,
                    std::span<const qm::RectF> bounds)
{
    const double rangeY = g_SysConfig.WorkBench.RangeY;
    for (;;) {
        if (rest.empty())
            return 0.0;
        double d = 0.0;
        if (!first) {
            // The band starts 0.01 before the nearest remaining edge. For near edge 700, far edge
            // 900 and range 600, d is 699.99 and the limit 1299.98, so the shape fits.
            d = NearestEdge(rest, bounds);
            d = d < 0.0 ? 0.0 : d - 0.01;
        }
        std::vector<std::size_t> keep;
        for (std::size_t i : rest) {
            const double farEdge = -static_cast<double>(bounds[i].y);
            (farEdge <= rangeY + d - 0.01 ? band : keep).push_back(i);
        }
        if (!band.empty()) {
            rest.swap(keep);
            return d;
        }
        // If nothing is in reach from offset 0, the first band is tried again from the nearest
        // edge. An empty band with shapes left over tells the caller that none of them fits.
        if (!first)
            return d;
        first = false;
    }
}

qm::RectF UnionBounds(std::span<const qm::RectF> bounds, std::span<const std::size_t> shapes)
{
    // Also protects front() and subspan(1) below, which need at least one index.
    if (shapes.empty())
        return {};
    const qm::RectF& first = bounds[shapes.front()];
    float left = first.x;
    float top = first.y;
    float right = first.right();
    float bottom = first.bottom();
    for (std::size_t i : shapes.subspan(1)) {
        const qm::RectF& r = bounds[i];
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    return {left, top, right - left, bottom - top};
}

FeedBandWalk::FeedBandWalk(std::span<const qm::RectF> bounds) : bounds_(bounds)
{
    std::vector<std::size_t> all(bounds.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    feed_ = UseFeedMode(UnionBounds(bounds, all));
    if (feed_) {
        rest_ = std::move(all);
        g_ = TakeFeedBand(rest_, band_, true, bounds_);
    } else {
        band_ = std::move(all);
    }
}

bool FeedBandWalk::Next(WorkerServices& services)
{
    band_.clear();
    if (!feed_)
        return false;
    g_ = TakeFeedBand(rest_, band_, false, bounds_);
    // Both lists are looked at, because an empty band alone just means that the shapes are used
    // up.
    if (band_.empty() && !rest_.empty())
        ReportJobError(services, kShapeTooTallForFeedMessage);
    return !band_.empty();
}
