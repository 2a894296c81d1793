#include "color_index_p.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"

#include <unordered_map>

namespace {

// A hit is checked against the table, so a stale entry costs one rebuild.
// A miss is confirmed by a scan (misses are rare: a colour about to come
// into use, or an object whose colour has no layer), so direct writes to
// the table are always seen.
struct ColorIndex {
    std::unordered_map<qm::COLORREF, int> slots;
    bool valid = false;

    void Rebuild()
    {
        slots.clear();
        for (int i = 0; i < static_cast<int>(kLayerCount); ++i) {
            const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(i)];
            if (layer.InUse != 0)
                slots.emplace(layer.Color, i);
        }
        valid = true;
    }

    int Find(qm::COLORREF color) const
    {
        auto it = slots.find(color);
        return it == slots.end() ? -1 : it->second;
    }
};

ColorIndex& Index()
{
    static ColorIndex index;
    return index;
}

bool Holds(int slot, qm::COLORREF color)
{
    const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    return layer.InUse != 0 && layer.Color == color;
}

} // namespace

int FindLayerByColor(qm::COLORREF color)
{
    ColorIndex& index = Index();
    if (!index.valid)
        index.Rebuild();
    const int slot = index.Find(color);
    if (slot >= 0 && Holds(slot, color))
        return slot;
    for (int i = 0; i < static_cast<int>(kLayerCount); ++i) {
        if (Holds(i, color)) {
            index.Rebuild();
            return i;
        }
    }
    if (slot >= 0)
        index.Rebuild();
    return -1;
}

void InvalidateLayerIndex() { Index().valid = false; }

void NoteLayerInUse(int slot)
{
    ColorIndex& index = Index();
    if (!index.valid)
        return; // rebuilt on the next look-up
    const qm::COLORREF color = g_LayerTable[static_cast<std::size_t>(slot)].Color;
    auto [it, added] = index.slots.emplace(color, slot);
    if (!added && (it->second > slot || !Holds(it->second, color)))
        it->second = slot;
}

void NoteLayerOutOfUse() { Index().valid = false; }
