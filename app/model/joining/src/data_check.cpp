/*
 * Finds shapes with an open outline and shapes that lie on another one, and appends them to the
 * caller's list. For the overlap check, each vector shape is reduced to its bounds and a
 * flattened, scaled copy of its outline, then ranked by size. A shape is tested against higher
 * ranks only: a scan of the bounds picks candidates, and just those go on to the costlier point
 * comparison, which ends at the first candidate that covers the shape.
 */
#include "joining/data_check.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// In units scaled by 2 / tolerance: the tolerance itself, and the flatness
// of 0.05 x tolerance.
constexpr float kScaledTolerance = 2.0f;
constexpr float kScaledFlatness = 0.1f;

struct Checked {
    CShape* shape;
    qm::RectF bounds;
    std::vector<qm::PointF> points; // flattened, scaled
};

float SaneTolerance(float tolerance)
{
    // Infinity and NaN give the smallest tolerance, not an unlimited one, so the result is
    // positive and can be divided by.
    return std::isfinite(tolerance) && tolerance >= kMinOverlapTolerance ? tolerance : kMinOverlapTolerance;
}

// Scaling lets one fixed tolerance serve every request: for a tolerance of 0.5, k is 4, so points
// 0.5 apart end up 2.0 apart, and the flatness of 0.1 amounts to 0.025 before scaling. The clone
// takes the scaling, so the checked shape keeps its size.
std::vector<qm::PointF> ScaledFlatPoints(const CShape& shape, float k)
{
    const std::unique_ptr<CShape> copy(shape.Clone());
    copy->Scale(k, k, 0.0f, 0.0f);
    qm::Path flat = copy->GetPath();
    flat.Flatten(kScaledFlatness);
    return {flat.Points().begin(), flat.Points().end()};
}

// The bounds in size order, one array per edge, scanned a block at a time.
class SortedBounds {
public:
    SortedBounds(const std::vector<Checked>& shapes, const std::vector<std::size_t>& order)
    {
        // Positions in these arrays are ranks in `order`, not indices into `shapes`;
        // NextContaining takes and returns ranks.
        for (std::size_t i : order) {
            const qm::RectF& r = shapes[i].bounds;
            left_.push_back(r.x);
            top_.push_back(r.y);
            right_.push_back(r.x + r.width);
            bottom_.push_back(r.y + r.height);
        }
    }

    // The first index from `from` on whose bounds contain those of `inner`
    // (inclusive on all sides); the count when there is none.
    std::size_t NextContaining(std::size_t inner, std::size_t from) const
    {
        const float x = left_[inner], y = top_[inner], r = right_[inner], b = bottom_[inner];
        const std::size_t n = left_.size();
        std::size_t i = from;
        const float *l = left_.data(), *t = top_.data(), *rr = right_.data(), *bb = bottom_.data();
        // A block is tested whole and tells only that it holds a hit. The break leaves i at the
        // block's start, so the plain loop below finds the exact rank; that loop also covers the
        // last n % 16 entries.
        for (; i + kBlock <= n; i += kBlock) {
            int any = 0;
            for (std::size_t k = i; k < i + kBlock; ++k)
                any |= (l[k] <= x ? 1 : 0) & (t[k] <= y ? 1 : 0) & (r <= rr[k] ? 1 : 0) & (b <= bb[k] ? 1 : 0);
            if (any != 0)
                break;
        }
        for (; i < n; ++i)
            if (Holds(i, x, y, r, b))
                return i;
        return n;
    }

private:
    static constexpr std::size_t kBlock = 16;

    bool Holds(std::size_t k, float x, float y, float r, float b) const
    {
        return (left_[k] <= x) & (top_[k] <= y) & (r <= right_[k]) & (b <= bottom_[k]);
    }

    std::vector<float> left_, top_, right_, bottom_;
};

// Sort key: an undefined size counts as larger than any.
float SizeKey(float v) { return std::isnan(v) ? INFINITY : v; }

// Smallest first by width, then height; of equal sizes the later first.
std::vector<std::size_t> SizeOrder(const std::vector<Checked>& shapes)
{
    std::vector<std::size_t> order(shapes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const float aw = SizeKey(shapes[a].bounds.width), bw = SizeKey(shapes[b].bounds.width);
        if (aw != bw)
            return aw < bw;
        const float ah = SizeKey(shapes[a].bounds.height), bh = SizeKey(shapes[b].bounds.height);
        if (ah != bh)
            return ah < bh;
        // The index breaks ties, so the order is fixed although std::sort is not stable. Identical
        // shapes 0, 1 and 2 rank as 2, 1, 0: shapes 2 and 1 are reported, 0 is not.
        return a > b;
    });
    return order;
}

} // namespace

void CollectOpenShapes(const CShapeList& shapes, CShapeList& result, const CheckCancelled& cancelled)
{
    for (CShape* s : shapes) {
        if (cancelled && cancelled())
            return;
        if (s->IsClosed() == 0 && s->GetType() != SHAPE_IMAGE)
            result.AddTail(s);
    }
}

void CollectOpenShapes(CShapeList& result, const CheckCancelled& cancelled)
{
    if (g_ShapeList != nullptr)
        CollectOpenShapes(*g_ShapeList, result, cancelled);
}

void CheckPointOverlap(const CShapeList& shapes, CShapeList& result, float tolerance,
                       const CheckCancelled& cancelled)
{
    if (shapes.IsEmpty())
        return;
    const float k = 2.0f / SaneTolerance(tolerance);
    std::vector<Checked> checked;
    checked.reserve(shapes.GetCount());
    for (CShape* s : shapes) {
        if (cancelled && cancelled())
            return;
        if (s->GetType() != SHAPE_IMAGE)
            checked.push_back({s, s->GetBoundsF(), ScaledFlatPoints(*s, k)});
    }
    const std::vector<std::size_t> order = SizeOrder(checked);
    const SortedBounds bounds(checked, order);
    for (std::size_t a = 0; a < order.size(); ++a) {
        if (cancelled && cancelled())
            return;
        Checked& small = checked[order[a]];
        for (std::size_t b = bounds.NextContaining(a, a + 1); b < order.size(); b = bounds.NextContaining(a, b + 1))
            if (ArePointsCovered(small.points, checked[order[b]].points, kScaledTolerance) != 0) {
                result.AddTail(small.shape);
                break;
            }
        // Later ranks look only above themselves, so these points are not read again; the swap
        // releases their memory, which clear() need not do.
        std::vector<qm::PointF>().swap(small.points);
    }
}

void CheckPointOverlap(CShapeList& result, float tolerance, const CheckCancelled& cancelled)
{
    if (g_ShapeList != nullptr)
        CheckPointOverlap(*g_ShapeList, result, tolerance, cancelled);
}
