// CCompositeShape: a drawing object that holds other objects in a child list
// and answers for them. Its own path stays empty. The document's list holds
// no composites; the selection (CSelectShape) is one, and the project-file
// factory makes one for type byte 3.
#pragma once

#include "shape/shape.h"
#include "shape/shape_list.h"

class CCompositeShape : public CShape {
public:
    CCompositeShape();
    CCompositeShape(const CCompositeShape&) = delete;
    // Deletes every child.
    ~CCompositeShape() override;

    // Its own record, then each child's own record, with no type byte and no
    // count. Reading reads the composite's own record only.
    void SaveLoad(qm::ByteWriter& out) const override;
    RecordResult SaveLoad(qm::ByteReader& in) override;

    ShapeType GetType() const override { return SHAPE_COMPOSITE; }
    // A new composite holding a clone of every child, in order.
    CShape* Clone() const override;

    int GetLayerIndex() const override { return -1; }
    int IsOnLayer(int slot) const override;
    int IsSameLayer(const LayerClient* other) const override;
    int AttachLayer() override;
    int ReleaseLayer() override;
    int SetColor(qm::COLORREF color) override;
    void ForEachLayerMember(const std::function<void(LayerClient&)>& visit) override;

    int HitTest(int x, int y) const override;
    qm::RectF GetBoundsF() const override;
    void InvertColors() override;
    int Smooth(int level) override;

    void Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const override;
    void DrawPath(Canvas& canvas, double factor) const override;
    void DrawLeadInOut(Canvas& canvas) const override;

    void Offset(float dx, float dy) override;
    void Scale(float sx, float sy, float cx, float cy) override;
    void RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2) override;
    void Rotate(float angle, float cx, float cy) override;
    void MirrorHorz(float x) override;
    void MirrorVert(float y) override;
    // Every child with the same rectangle; the outputs of the last child that
    // moved. True when any child moved.
    bool Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                 int* newHandle) override;
    void ReverseDirection() override;
    void CloseFigure() override;

    virtual void AddChild(CShape* shape);
    virtual void AddChildren(CShapeList* list);
    // Append the children of type image, or of any other type, to `out`.
    virtual void GetImageShapes(CShapeList& out) const;
    virtual void GetVectorShapes(CShapeList& out) const;

    CShapeList& GetChildren() { return children_; }
    const CShapeList& GetChildren() const { return children_; }
    bool IsEmpty() const { return children_.IsEmpty(); }
    // Removes every child without deleting it.
    void RemoveAllChildren() { children_.RemoveAll(); }

protected:
    // The CShape part only (an empty path and the colour); no children.
    CCompositeShape(const CCompositeShape& source, int /*shallow*/);

private:
    template <typename Fn>
    void ForEachChild(Fn fn) const;

    CShapeList children_;
};

template <typename Fn>
void CCompositeShape::ForEachChild(Fn fn) const
{
    for (POSITION p = children_.GetHeadPosition(); p != nullptr;)
        fn(*CShapeList::GetNext(p));
}
