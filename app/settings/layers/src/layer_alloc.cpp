/*
 * Gives colours their slots in the layer table and records the colours it has to turn away. A
 * request first looks for a slot in use, then for a free slot that last had the colour, then for
 * any free slot. Preparing an engrave or cut layer only sets up a free slot; it comes into use
 * when its colour is requested through FindOrAllocLayer.
 */
#include "color_index_p.h"
#include "layers/layer_table.h"
#include "layers/layer_visible.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <utility>

namespace {

LayerRefusals& Refusals()
{
    static LayerRefusals refusals;
    return refusals;
}

// If A, B and A are refused in turn, the colours are A and B and the requests 3.
void NoteRefusal(qm::COLORREF color)
{
    LayerRefusals& r = Refusals();
    ++r.requests;
    if (std::find(r.colors.begin(), r.colors.end(), color) == r.colors.end())
        r.colors.push_back(color);
}

int FirstFreeSlot()
{
    for (std::size_t i = 0; i < kLayerCount; ++i)
        if (g_LayerTable[i].InUse == 0)
            return static_cast<int>(i);
    return -1;
}

int FirstFreeSlotOfColor(qm::COLORREF color)
{
    for (std::size_t i = 0; i < kLayerCount; ++i)
        if (g_LayerTable[i].InUse == 0 && g_LayerTable[i].Color == color)
            return static_cast<int>(i);
    return -1;
}

void BringIntoUse(int slot)
{
    LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    layer.OrderKey = kNewLayerOrderKey;
    layer.InUse = 1;
    LayerVisible[static_cast<std::size_t>(slot)] = 1;
    // The index reads the slot's colour from the table, so the colour must be final before this
    // call.
    NoteLayerInUse(slot);
}

qm::COLORREF PrepareFreeLayer(std::int32_t workMode)
{
    const int slot = FirstFreeSlot();
    if (slot < 0)
        return NO_FREE_LAYER_COLOR;
    LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    // The slot stays free, so a second call before its colour is requested picks the same slot and
    // overwrites the mode.
    layer.WorkMode = workMode;
    return layer.Color;
}

} // namespace

int FindOrAllocLayer(qm::COLORREF color, int* slot)
{
    int found = FindLayerByColor(color);
    if (found >= 0) {
        *slot = found;
        return 0;
    }
    // Renumbering comes before the new slot takes key 200; a layer still holding that key would
    // otherwise tie with it, and slot number would decide their order.
    RenumberLayerOrder();
    found = FirstFreeSlotOfColor(color);
    if (found >= 0) {
        BringIntoUse(found);
        *slot = found;
        return 1;
    }
    found = FirstFreeSlot();
    if (found >= 0) {
        // Only output and colour are set for the new owner; the other parameters stay as the slot
        // last had them.
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(found)];
        layer.Output = 1;
        layer.Color = color;
        BringIntoUse(found);
        *slot = found;
        return 1;
    }
    // A full table puts the colour on slot 0's layer, whose colour the object takes.
    NoteRefusal(color);
    *slot = 0;
    // 0 is also the result for a colour that already had a slot, so only TakeLayerRefusals tells a
    // refusal apart.
    return 0;
}

LayerRefusals TakeLayerRefusals() { return std::exchange(Refusals(), LayerRefusals{}); }

qm::COLORREF AllocEngraveLayer() { return PrepareFreeLayer(WORK_MODE_ENGRAVE); }

qm::COLORREF AllocCutLayer() { return PrepareFreeLayer(WORK_MODE_CUT); }
