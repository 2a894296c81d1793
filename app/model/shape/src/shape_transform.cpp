/*
 * Edits a shape's points in place: moves, scales, turns, mirrors and stretches. The affine edits
 * give the path one matrix, while the mirrors and the stretch send each point through a function.
 */
#include "shape/shape.h"
#include "shape/shape_geometry.h"

void CShape::Offset(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    EditPath().Transform(qm::Matrix2D::Translation(dx, dy));
}

void CShape::Scale(float sx, float sy, float cx, float cy)
{
    EditPath().Transform(qm::Matrix2D::ScalingAt(sx, sy, cx, cy));
}

void CShape::RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2)
{
    // The difference may be negative, as from 350 to 10 degrees: -340 is the same turn as 20.
    const double angle = VectorAngle(cx, cy, x2, y2) - VectorAngle(cx, cy, x1, y1);
    Rotate(static_cast<float>(angle), cx, cy);
}

void CShape::Rotate(float angle, float cx, float cy)
{
    EditPath().Transform(qm::Matrix2D::RotationAt(angle, cx, cy));
}

void CShape::MirrorHorz(float x)
{
    MapPoints([x](qm::PointF p) { return qm::PointF{2.0f * x - p.x, p.y}; });
}

void CShape::MirrorVert(float y)
{
    MapPoints([y](qm::PointF p) { return qm::PointF{p.x, 2.0f * y - p.y}; });
}

bool CShape::Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect, int* newHandle)
{
    if (dx == 0.0 && dy == 0.0)
        return false;
    // Each mapped point writes the same rectangle and handle, which depend on the drag alone;
    // these starting values stand when the handle is unknown.
    qm::RectF lastRect = rect;
    int lastHandle = handle;
    MapPoints([&](qm::PointF p) {
        qm::PointF mapped = p;
        StretchPointByHandle(rect, handle, dx, dy, p, &mapped, &lastRect, &lastHandle);
        return mapped;
    });
    *newRect = lastRect;
    *newHandle = lastHandle;
    return true;
}
