#include "layers/shape_layers.h"

#include "color_index_p.h"
#include "document_layer_use_p.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < static_cast<int>(kLayerCount); }

// How many objects of the document are on `slot`, leaving `except` out.
// Objects are on a slot when their colour finds it, so this is the count of
// the slot's colour, unless an earlier slot in use has the same colour.
int DocumentObjectsOn(int slot, const LayerClient* except)
{
    const qm::COLORREF color = g_LayerTable[static_cast<std::size_t>(slot)].Color;
    if (FindLayerByColor(color) != slot)
        return 0;
    int users = DocumentLayerUse::UsersOf(color);
    if (except != nullptr && except->LayerColor() == color)
        users -= DocumentLayerUse::CountOf(*except);
    return users;
}

void TakeOutOfUse(int slot)
{
    g_LayerTable[static_cast<std::size_t>(slot)].InUse = 0;
    NoteLayerOutOfUse();
}

} // namespace

int AttachShapeLayer(LayerClient* object)
{
    int slot = -1;
    const int result = FindOrAllocLayer(object->LayerColor(), &slot);
    if (IsSlot(slot))
        object->StoreLayerColor(g_LayerTable[static_cast<std::size_t>(slot)].Color);
    return result;
}

int ReleaseShapeLayer(LayerClient* object)
{
    const int slot = object->GetLayerIndex();
    if (!IsSlot(slot) || DocumentObjectsOn(slot, nullptr) > 0)
        return 0;
    TakeOutOfUse(slot);
    return 1;
}

int AssignShapeLayer(LayerClient* object, qm::COLORREF color)
{
    const int old = object->GetLayerIndex();
    if (!IsSlot(old) || g_LayerTable[static_cast<std::size_t>(old)].Color == color)
        return 0;
    const bool released = DocumentObjectsOn(old, object) == 0;
    if (released)
        TakeOutOfUse(old);
    int slot = -1;
    FindOrAllocLayer(color, &slot);
    object->StoreLayerColor(g_LayerTable[static_cast<std::size_t>(slot)].Color);
    return 1;
}
