// The selection's membership: the children list's callbacks keep each
// member's parent and selected flag and the cached bounds.
#include "groups/select_shape.h"

int g_NextGroupId = 0;
CSelectShape* g_Selection = nullptr;

namespace {

CSelectShape& SelectionOf(void* context)
{
    // The pointer was stored as a CCompositeShape, so it must return to that type before the
    // downcast; going straight from void* to CSelectShape would skip any base-class pointer
    // adjustment.
    return *static_cast<CSelectShape*>(static_cast<CCompositeShape*>(context));
}

// The flag set here is what Select and SelectList test to keep a member from being added again.
void Join(CShape& member, CSelectShape& selection)
{
    member.SetParent(&selection);
    member.SetSelected(1);
}

void Leave(CShape& member)
{
    member.SetParent(nullptr);
    member.SetSelected(0);
}

int AfterAddOne(CShape* object, POSITION /*position*/, void* context)
{
    CSelectShape& selection = SelectionOf(context);
    Join(*object, selection);
    selection.RecalcBounds();
    return 0;
}

int AfterRemoveOne(CShape* object, POSITION /*position*/, void* context)
{
    Leave(*object);
    SelectionOf(context).RecalcBounds();
    return 0;
}

// Joins all the new members first, then computes the bounds once for the whole list.
int AfterAddList(CShapeList* added, void* context)
{
    CSelectShape& selection = SelectionOf(context);
    for (CShape* object : *added)
        Join(*object, selection);
    selection.RecalcBounds();
    return 0;
}

int BeforeRemoveAll(void* context)
{
    // Must run before the removal, since afterwards the list no longer leads to the members whose
    // parent and flag need clearing.
    for (CShape* object : SelectionOf(context).GetChildren())
        Leave(*object);
    return 0;
}

// Recalculated once the members are gone, so an emptied selection has no
// bounds left over from them.
int AfterRemoveAll(void* context)
{
    SelectionOf(context).RecalcBounds();
    return 0;
}

} // namespace

CSelectShape::CSelectShape() { InstallCallbacks(); }

// The clones are added before the callbacks exist, so no Join runs and no bounds are computed;
// that is why bounds_ is copied from the source. Installing the callbacks first would mark the
// clones as selected.
CSelectShape::CSelectShape(const CSelectShape& source, int /*cloneMembers*/)
    : CCompositeShape(source, 0), bounds_(source.bounds_)
{
    for (CShape* member : source.GetChildren())
        GetChildren().AddTail(member->Clone());
    InstallCallbacks();
}

CSelectShape::~CSelectShape()
{
    // Has to happen here, while the CSelectShape part still exists for the callbacks to use. Left
    // to the base destructor, DeleteAll would delete shapes that the document owns.
    RemoveAllChildren(); // the composite's destructor then finds nothing to delete
}

void CSelectShape::InstallCallbacks()
{
    CShapeList& members = GetChildren();
    members.contextAfter.addOne = AfterAddOne;
    members.contextAfter.removeOne = AfterRemoveOne;
    members.contextAfter.addListAtHead = AfterAddList;
    members.contextAfter.addListAtTail = AfterAddList;
    members.contextBefore.removeAll = BeforeRemoveAll;
    members.contextAfter.removeAll = AfterRemoveAll;
}

CShape* CSelectShape::Clone() const { return new CSelectShape(*this, 0); }

void CSelectShape::Select(CShape* shape)
{
    // The shape's own flag is tested instead of searching the list.
    if (shape->IsSelected() == 0)
        GetChildren().AddTail(shape);
}

void CSelectShape::SelectList(CShapeList* list)
{
    // Filtering into a separate list allows a single AddTailList, so AfterAddList runs once
    // instead of one callback and one bounds pass for each shape.
    CShapeList fresh;
    for (CShape* shape : *list)
        if (shape->IsSelected() == 0)
            fresh.AddTail(shape);
    GetChildren().AddTailList(&fresh);
}

int CSelectShape::Smooth(int level)
{
    // GetBoundsF returns the cached rectangle, so each override that changes the members calls the
    // composite's version first and recalculates after it. The qualified name keeps the call from
    // recursing into this override.
    const int changed = CCompositeShape::Smooth(level);
    RecalcBounds();
    return changed;
}

void CSelectShape::Offset(float dx, float dy)
{
    CCompositeShape::Offset(dx, dy);
    RecalcBounds();
}

void CSelectShape::Scale(float sx, float sy, float cx, float cy)
{
    CCompositeShape::Scale(sx, sy, cx, cy);
    RecalcBounds();
}

void CSelectShape::RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2)
{
    CCompositeShape::RotateByPoints(cx, cy, x1, y1, x2, y2);
    RecalcBounds();
}

void CSelectShape::Rotate(float angle, float cx, float cy)
{
    CCompositeShape::Rotate(angle, cx, cy);
    RecalcBounds();
}

void CSelectShape::MirrorHorz(float x)
{
    CCompositeShape::MirrorHorz(x);
    RecalcBounds();
}

void CSelectShape::MirrorVert(float y)
{
    CCompositeShape::MirrorVert(y);
    RecalcBounds();
}

bool CSelectShape::Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                           int* newHandle)
{
    const bool moved = CCompositeShape::Stretch(rect, handle, dx, dy, newRect, newHandle);
    // Refreshed whether or not a child moved; the returned flag comes from the children alone.
    RecalcBounds();
    return moved;
}
