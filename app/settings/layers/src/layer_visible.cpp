/*
 * Holds one flag per layer slot, each 1 at first, and can set them all back.
 */
#include "layers/layer_visible.h"

namespace {

std::array<std::uint8_t, kLayerCount> AllShown()
{
    std::array<std::uint8_t, kLayerCount> flags{};
    flags.fill(1);
    return flags;
}

} // namespace

std::array<std::uint8_t, kLayerCount> LayerVisible = AllShown();

void ShowAllLayerFlags() { LayerVisible.fill(1); }
