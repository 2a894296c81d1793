#include "undo/undo_entry.h"

#include "imageshape/image_shape.h"
#include "shape/shape_values.h"

#include <typeinfo>

namespace {

// The id, group ids, leads, array values and shown flag.
void CopyShapeValues(CShape& state, const CShape& shape)
{
    state.SetId(shape.GetId());
    state.GroupIds() = shape.GroupIds();
    state.SetLead(shape.Lead());
    state.SetArrayPlace(shape.GetArrayGroup(), shape.GetArrayColumn(), shape.GetArrayRow());
    state.SetShown(shape.IsShown());
}

} // namespace

std::unique_ptr<CShape> CopyShapeState(const CShape& shape)
{
    // Clone hands out a new id; the copy stands for the same object, so the
    // counter goes back and the copy takes the object's own id.
    const int nextId = g_NextShapeId;
    std::unique_ptr<CShape> copy(shape.Clone());
    g_NextShapeId = nextId;
    CopyShapeValues(*copy, shape);
    return copy;
}

bool CopyShapeStateOver(CShape& spare, const CShape& shape)
{
    if (typeid(spare) != typeid(CShape) || typeid(shape) != typeid(CShape))
        return false;
    spare.SetPath(shape.GetPath());
    spare.StoreLayerColor(shape.LayerColor());
    CopyShapeValues(spare, shape);
    return true;
}

void RestoreShapeContent(CShape& target, const CShape& state)
{
    target.SetPath(state.GetPath());
    auto* image = dynamic_cast<CImageShape*>(&target);
    const auto* recorded = dynamic_cast<const CImageShape*>(&state);
    if (image != nullptr && recorded != nullptr) {
        SharedImage bitmap;
        CopyImageParams(recorded->Image(), bitmap);
        image->SetImage(bitmap);
    }
}

bool ExchangeShapeContent(CShape& target, CShape& state)
{
    if (typeid(target) != typeid(CShape) || typeid(state) != typeid(CShape))
        return false;
    target.SwapPath(state);
    state.StoreLayerColor(target.LayerColor());
    CopyShapeValues(state, target);
    return true;
}
