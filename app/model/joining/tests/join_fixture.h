// Small shapes for the join and data-check tests.
#pragma once

#include "shape/shape.h"

#include <memory>
#include <ostream>
#include <vector>

namespace qm {
inline void PrintTo(const PointF& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
} // namespace qm

namespace joining_test {

using Points = std::vector<qm::PointF>;

// An image shape as far as joining and checking see it: a closed frame of
// type image.
class ImageStandIn : public CShape {
public:
    using CShape::CShape;
    ShapeType GetType() const override { return SHAPE_IMAGE; }
    CShape* Clone() const override { return new ImageStandIn(*this); }

private:
    ImageStandIn(const ImageStandIn& source) : CShape(source) {}
};

inline qm::Path PolylinePath(const Points& points, bool closed = false)
{
    qm::Path path;
    if (!points.empty())
        path.AddLines(points);
    if (closed)
        path.CloseFigure();
    return path;
}

inline std::unique_ptr<CShape> Polyline(const Points& points, qm::COLORREF color = 1, bool closed = false)
{
    auto shape = std::make_unique<CShape>(PolylinePath(points, closed));
    shape->StoreLayerColor(color);
    return shape;
}

inline Points PointsOf(const CShape& shape)
{
    return {shape.GetPath().Points().begin(), shape.GetPath().Points().end()};
}

// Raw pointers of owned shapes, in order.
inline std::vector<CShape*> Raw(const std::vector<std::unique_ptr<CShape>>& shapes)
{
    std::vector<CShape*> raw;
    for (const auto& s : shapes)
        raw.push_back(s.get());
    return raw;
}

} // namespace joining_test
