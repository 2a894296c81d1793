#include "undo/undo_entry.h"

#include "imageshape/image_shape.h"
#include "shape/shape_values.h"

#include <typeinfo>

namespace {

// StoreLayerColor of the shape's colour, skipped when the copy has it already
// (the same colour changes no count).
void StoreColorOf(CShape& state, const CShape& shape)
{
    if (state.LayerColor() != shape.LayerColor())
        state.StoreLayerColor(shape.LayerColor());
}

} // namespace

std::unique_ptr<CShape> CopyShapeState(const CShape& shape)
{
    // Clone hands out a new id; the copy stands for the same object, so the
    // counter goes back and the copy takes the object's own id.
    const int nextId = g_NextShapeId;
    std::unique_ptr<CShape> copy(shape.Clone());
    g_NextShapeId = nextId;
    copy->CopyValuesOf(shape);
    return copy;
}

bool CopyShapeStateOver(CShape& spare, const CShape& shape)
{
    if (typeid(spare) != typeid(CShape) || typeid(shape) != typeid(CShape))
        return false;
    spare.SetPath(shape.GetPath());
    StoreColorOf(spare, shape);
    spare.CopyValuesOf(shape);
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
    StoreColorOf(state, target);
    state.CopyValuesOf(target);
    return true;
}
