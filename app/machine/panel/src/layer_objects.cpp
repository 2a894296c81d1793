/*
 * Applies what is done in a layer list to the objects and to g_LayerTable. A layer and its objects
 * are linked by colour alone: the slot gives the colour, and the walk over g_ShapeList picks the
 * shapes that have it. Toggling, showing all and restoring all end in ShowLayerObjects, which also
 * keeps hidden objects out of g_Selection.
 */
#include "panel/layer_objects.h"

#include "groups/select_shape.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <vector>

namespace panel {
namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < static_cast<int>(kLayerCount); }

qm::COLORREF SlotColour(int slot) { return g_LayerTable[static_cast<std::size_t>(slot)].Color; }

// A shape marked as selected that is not found in the list itself is passed over.
void Deselect(const std::vector<CShape*>& shapes)
{
    if (g_Selection == nullptr)
        return;
    CShapeList& selected = g_Selection->GetChildren();
    for (CShape* shape : shapes)
        if (shape->IsSelected() != 0)
            if (POSITION at = selected.Find(shape); at != nullptr)
                selected.RemoveAt(at);
}

} // namespace

void ShowLayerObjects(int slot, std::uint8_t shown)
{
    if (!IsSlot(slot) || g_ShapeList == nullptr)
        return;
    const qm::COLORREF colour = SlotColour(slot);
    // Hidden shapes are gathered first and leave the selection in one go after the walk.
    std::vector<CShape*> hidden;
    for (CShape* shape : *g_ShapeList) {
        if (shape->GetColor() != colour)
            continue;
        shape->SetShown(shown);
        if (shown == 0)
            hidden.push_back(shape);
    }
    Deselect(hidden);
}

std::uint8_t ToggleLayer(LayerFlags& flags, int slot)
{
    if (!IsSlot(slot))
        return 0;
    std::uint8_t& flag = flags[static_cast<std::size_t>(slot)];
    // Any value other than 0 counts as shown, so 5 turns into 0 and not into 4.
    flag = flag != 0 ? 0 : 1;
    ShowLayerObjects(slot, flag);
    return flag;
}

void SelectLayerObjects(int slot)
{
    if (!IsSlot(slot) || g_ShapeList == nullptr || g_Selection == nullptr)
        return;
    // The old selection goes first, so objects of other colours do not stay in it.
    g_Selection->GetChildren().RemoveAll();
    const qm::COLORREF colour = SlotColour(slot);
    CShapeList joining;
    for (CShape* shape : *g_ShapeList)
        if (shape->GetColor() == colour && shape->IsSelected() == 0)
            joining.AddTail(shape);
    g_Selection->SelectList(&joining);
    // joining only borrows shapes that the drawing holds too, so it is emptied before it goes out
    // of scope.
    joining.RemoveAll();
}

void CopyLayerToAll(int slot)
{
    if (!IsSlot(slot))
        return;
    const LayerParam source = g_LayerTable[static_cast<std::size_t>(slot)];
    for (LayerParam& layer : g_LayerTable) {
        if (layer.InUse == 0)
            continue;
        const qm::COLORREF colour = layer.Color;
        const std::int32_t order = layer.OrderKey;
        layer = source;
        // Set outright because the source slot may itself be unused, and its 0 would drop the
        // layer from the table.
        layer.InUse = 1;
        layer.Color = colour;
        layer.OrderKey = order;
    }
}

bool ShowAllLayers(LayerFlags& flags)
{
    RenumberLayerOrder();
    bool changed = false;
    for (int n = 0;; ++n) {
        const int slot = GetLayerAtOutputPos(n);
        if (slot < 0)
            break;
        // Layers already shown are skipped, so they do not count as a change.
        if (flags[static_cast<std::size_t>(slot)] != 0)
            continue;
        flags[static_cast<std::size_t>(slot)] = 1;
        ShowLayerObjects(slot, 1);
        changed = true;
    }
    return changed;
}

// Only the objects change here; neither flag array is written, so the caller must put its own
// flags back.
void RestoreLayerObjects(const LayerFlags& from, const LayerFlags& to)
{
    for (std::size_t slot = 0; slot < from.size(); ++slot)
        if (from[slot] != to[slot])
            ShowLayerObjects(static_cast<int>(slot), to[slot]);
}

} // namespace panel
