/*
 * Derives the output order of the layers from their OrderKey fields; the slots themselves stay
 * where they are in the table. Each query sorts afresh, so keys written directly take effect at
 * once. A move first renumbers the keys to make them distinct, then opens a gap for the moved
 * layer.
 */
#include "layers/layer_table.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

std::uint32_t KeyOf(int slot)
{
    // Compared as unsigned, so a stored -1 becomes 0xFFFFFFFF and sorts last.
    return static_cast<std::uint32_t>(g_LayerTable[static_cast<std::size_t>(slot)].OrderKey);
}

// All 200 slots by ascending key, equal keys by slot number.
std::array<int, kLayerCount> SlotsByKey()
{
    std::array<int, kLayerCount> slots{};
    std::iota(slots.begin(), slots.end(), 0);
    std::stable_sort(slots.begin(), slots.end(), [](int a, int b) { return KeyOf(a) < KeyOf(b); });
    return slots;
}

} // namespace

void RenumberLayerOrder()
{
    const auto slots = SlotsByKey();
    for (std::size_t pos = 0; pos < slots.size(); ++pos)
        g_LayerTable[static_cast<std::size_t>(slots[pos])].OrderKey = static_cast<std::int32_t>(pos);
}

int GetLayerAtOutputPos(int n)
{
    if (n < 0)
        return -1;
    int seen = 0;
    for (int slot : SlotsByKey()) {
        if (g_LayerTable[static_cast<std::size_t>(slot)].InUse == 0)
            continue;
        if (seen++ == n)
            return slot;
    }
    return -1;
}

void MoveLayerToPosition(int slot, int n)
{
    if (slot < 0 || slot >= static_cast<int>(kLayerCount))
        return;
    RenumberLayerOrder();
    // Keys are now positions; T is the key of the n-th slot in use.
    std::int32_t target = n;
    int seen = 0;
    for (int s : SlotsByKey()) {
        if (g_LayerTable[static_cast<std::size_t>(s)].InUse == 0)
            continue;
        if (seen++ == n) {
            target = g_LayerTable[static_cast<std::size_t>(s)].OrderKey;
            break;
        }
    }
    const std::int32_t own = g_LayerTable[static_cast<std::size_t>(slot)].OrderKey;
    if (own == target)
        return;
    // Steps of 2 leave room for target + 1. Moving key 1 to target 3 gives it 4, and the old 4
    // becomes 6; moving key 3 to target 1 gives it 2, and the old 1 becomes 3.
    for (LayerParam& layer : g_LayerTable) {
        if (layer.OrderKey == own)
            layer.OrderKey = target + 1;
        else if (own < target ? layer.OrderKey > target : layer.OrderKey >= target)
            layer.OrderKey += 2;
    }
}
