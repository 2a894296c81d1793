/*
 * Turns a call on one composite into calls on the objects in children_. Transforms, colour changes
 * and layer commands go through ForEachChild in list order, while bounds, smoothing and drawing
 * are handed to the list's own whole-list methods. Answers gathered through ForEachChild are
 * merged into one, so an empty composite answers 0 or false. AddChild and AddChildren fill the
 * list, Clone duplicates its objects and the destructor deletes them.
 */
#include "groups/composite_shape.h"

// The list passes this context back to its callbacks untyped. It is set here as a CCompositeShape
// pointer, and SelectionOf in select_shape.cpp casts it back through the same type.
CCompositeShape::CCompositeShape() { children_.context = this; }

CCompositeShape::CCompositeShape(const CCompositeShape& source, int /*shallow*/) : CShape(source)
{
    // Whatever path came with the CShape copy is dropped. children_ starts empty and takes nothing
    // from the source, so the copy needs its own context.
    SetPath(qm::Path());
    children_.context = this;
}

CCompositeShape::~CCompositeShape() { children_.DeleteAll(); }

CShape* CCompositeShape::Clone() const
{
    auto* copy = new CCompositeShape(*this, 0);
    // Clone is virtual, so a child that is itself a composite is copied together with its
    // children.
    ForEachChild([copy](const CShape& child) { copy->children_.AddTail(child.Clone()); });
    return copy;
}

int CCompositeShape::IsOnLayer(int slot) const
{
    int any = 0;
    ForEachChild([&](const CShape& child) { any |= child.IsOnLayer(slot) != 0 ? 1 : 0; });
    return any;
}

int CCompositeShape::IsSameLayer(const LayerClient* other) const
{
    int any = 0;
    ForEachChild([&](const CShape& child) { any |= child.IsSameLayer(other) != 0 ? 1 : 0; });
    return any;
}

int CCompositeShape::AttachLayer()
{
    int any = 0;
    // The child's call runs on every pass, because |= does not short-circuit. With `any || ...`
    // the children after the first success would stay unattached. Child answers 0, 2, 0 give 1.
    ForEachChild([&](CShape& child) { any |= child.AttachLayer() != 0 ? 1 : 0; });
    return any;
}

int CCompositeShape::ReleaseLayer()
{
    int any = 0;
    ForEachChild([&](CShape& child) { any |= child.ReleaseLayer() != 0 ? 1 : 0; });
    return any;
}

int CCompositeShape::SetColor(qm::COLORREF color)
{
    int any = 0;
    ForEachChild([&](CShape& child) { any |= child.SetColor(color) != 0 ? 1 : 0; });
    return any;
}

void CCompositeShape::ForEachLayerMember(const std::function<void(LayerClient&)>& visit)
{
    ForEachChild([&](CShape& child) { child.ForEachLayerMember(visit); });
}

int CCompositeShape::HitTest(int x, int y) const
{
    // Written as a loop because ForEachChild cannot stop early; the first child hit settles the
    // answer.
    for (POSITION p = children_.GetHeadPosition(); p != nullptr;)
        if (CShapeList::GetNext(p)->HitTest(x, y) != 0)
            return 1;
    return 0;
}

qm::RectF CCompositeShape::GetBoundsF() const { return children_.GetBoundsF(); }

void CCompositeShape::InvertColors()
{
    ForEachChild([](CShape& child) { child.InvertColors(); });
}

int CCompositeShape::Smooth(int level) { return children_.SmoothAll(level); }

void CCompositeShape::Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const
{
    children_.DrawAll(canvas, 0, columns, columnPitch, rows, rowPitch);
}

void CCompositeShape::DrawPath(Canvas& canvas, double factor) const { children_.DrawPathAll(canvas, factor); }

void CCompositeShape::DrawLeadInOut(Canvas& canvas) const { children_.DrawLeadInOutAll(canvas); }

void CCompositeShape::Offset(float dx, float dy)
{
    ForEachChild([&](CShape& child) { child.Offset(dx, dy); });
}

void CCompositeShape::Scale(float sx, float sy, float cx, float cy)
{
    ForEachChild([&](CShape& child) { child.Scale(sx, sy, cx, cy); });
}

void CCompositeShape::RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2)
{
    ForEachChild([&](CShape& child) { child.RotateByPoints(cx, cy, x1, y1, x2, y2); });
}

void CCompositeShape::Rotate(float angle, float cx, float cy)
{
    ForEachChild([&](CShape& child) { child.Rotate(angle, cx, cy); });
}

void CCompositeShape::MirrorHorz(float x)
{
    ForEachChild([&](CShape& child) { child.MirrorHorz(x); });
}

void CCompositeShape::MirrorVert(float y)
{
    ForEachChild([&](CShape& child) { child.MirrorVert(y); });
}

bool CCompositeShape::Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                              int* newHandle)
{
    bool any = false;
    ForEachChild([&](CShape& child) { any |= child.Stretch(rect, handle, dx, dy, newRect, newHandle); });
    return any;
}

void CCompositeShape::ReverseDirection()
{
    ForEachChild([](CShape& child) { child.ReverseDirection(); });
}

void CCompositeShape::CloseFigure()
{
    ForEachChild([](CShape& child) { child.CloseFigure(); });
}

// The destructor deletes what is added here, so a shape must not sit in two composites at once.
void CCompositeShape::AddChild(CShape* shape) { children_.AddTail(shape); }

void CCompositeShape::AddChildren(CShapeList* list) { children_.AddTailList(list); }

void CCompositeShape::GetImageShapes(CShapeList& out) const
{
    // The child is only borrowed by `out` and stays in children_, so the receiver must not call
    // DeleteAll on that list.
    ForEachChild([&](CShape& child) {
        if (child.GetType() == SHAPE_IMAGE)
            out.AddTail(&child);
    });
}

void CCompositeShape::GetVectorShapes(CShapeList& out) const
{
    ForEachChild([&](CShape& child) {
        if (child.GetType() != SHAPE_IMAGE)
            out.AddTail(&child);
    });
}
