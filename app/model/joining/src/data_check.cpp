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
    return std::isfinite(tolerance) && tolerance >= kMinOverlapTolerance ? tolerance : kMinOverlapTolerance;
}

std::vector<qm::PointF> ScaledFlatPoints(const CShape& shape, float k)
{
    const std::unique_ptr<CShape> copy(shape.Clone());
    copy->Scale(k, k, 0.0f, 0.0f);
    qm::Path flat = copy->GetPath();
    flat.Flatten(kScaledFlatness);
    return {flat.Points().begin(), flat.Points().end()};
}

bool Contains(const qm::RectF& c, const qm::RectF& s)
{
    return c.x <= s.x && c.y <= s.y && s.x + s.width <= c.x + c.width && s.y + s.height <= c.y + c.height;
}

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
        return a > b;
    });
    return order;
}

} // namespace

void CollectOpenShapes(const CShapeList& shapes, CShapeList& result)
{
    for (CShape* s : shapes)
        if (s->IsClosed() == 0 && s->GetType() != SHAPE_IMAGE)
            result.AddTail(s);
}

void CollectOpenShapes(CShapeList& result)
{
    if (g_ShapeList != nullptr)
        CollectOpenShapes(*g_ShapeList, result);
}

void CheckPointOverlap(const CShapeList& shapes, CShapeList& result, float tolerance)
{
    if (shapes.IsEmpty())
        return;
    const float k = 2.0f / SaneTolerance(tolerance);
    std::vector<Checked> checked;
    checked.reserve(shapes.GetCount());
    for (CShape* s : shapes)
        if (s->GetType() != SHAPE_IMAGE)
            checked.push_back({s, s->GetBoundsF(), ScaledFlatPoints(*s, k)});
    const std::vector<std::size_t> order = SizeOrder(checked);
    for (std::size_t a = 0; a < order.size(); ++a) {
        Checked& small = checked[order[a]];
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            const Checked& large = checked[order[b]];
            if (Contains(large.bounds, small.bounds) &&
                ArePointsCovered(small.points, large.points, kScaledTolerance) != 0) {
                result.AddTail(small.shape);
                break;
            }
        }
        std::vector<qm::PointF>().swap(small.points);
    }
}

void CheckPointOverlap(CShapeList& result, float tolerance)
{
    if (g_ShapeList != nullptr)
        CheckPointOverlap(*g_ShapeList, result, tolerance);
}
