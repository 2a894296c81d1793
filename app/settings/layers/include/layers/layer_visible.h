// Which layers' objects are shown: one byte per layer-table slot, 1 shown,
// 0 hidden. Kept at run time only (no file stores it); a slot coming into
// use starts shown. The objects carry the same flag each (CShape::IsShown),
// which the control panel keeps in step.
#pragma once

#include "settings/settings_globals.h"

#include <array>
#include <cstdint>

extern std::array<std::uint8_t, kLayerCount> LayerVisible;

// Every slot shown (a new control panel).
void ShowAllLayerFlags();
