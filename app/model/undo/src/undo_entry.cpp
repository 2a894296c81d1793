#include "undo/undo_entry.h"

#include "imageshape/image_shape.h"
#include "shape/shape_values.h"

#include <typeinfo>

std::unique_ptr<CShape> CopyShapeState(const CShape& shape)
{
    // Clone hands out a new id; the copy stands for the same object, so the
    // counter goes back and the copy takes the object's own id.
    const int nextId = g_NextShapeId;
    std::unique_ptr<CShape> copy(shape.Clone());
    g_NextShapeId = nextId;
    copy->SetId(shape.GetId());
    copy->GroupIds() = shape.GroupIds();
    copy->SetLead(shape.Lead());
    copy->SetArrayPlace(shape.GetArrayGroup(), shape.GetArrayColumn(), shape.GetArrayRow());
    copy->SetShown(shape.IsShown());
    return copy;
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
    state.SetId(target.GetId());
    state.GroupIds() = target.GroupIds();
    state.SetLead(target.Lead());
    state.SetArrayPlace(target.GetArrayGroup(), target.GetArrayColumn(), target.GetArrayRow());
    state.SetShown(target.IsShown());
    return true;
}
