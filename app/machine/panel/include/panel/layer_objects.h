// What the layer lists do to the drawing's objects and the layer table.
#pragma once

#include "panel/layer_rows.h"

namespace panel {

// Gives every object of the slot's colour the shown flag; objects hidden
// leave the selection (they stay in the drawing).
void ShowLayerObjects(int slot, std::uint8_t shown);
// Flips the slot's flag and applies it to the objects; the new flag.
std::uint8_t ToggleLayer(LayerFlags& flags, int slot);
// Makes the layer's unselected objects, and only they, the selection.
void SelectLayerObjects(int slot);
// Copies the slot's record over every layer in use, each keeping its own
// colour and order key.
void CopyLayerToAll(int slot);
// Shows every hidden layer in output order with its objects; true when any
// changed.
bool ShowAllLayers(LayerFlags& flags);
// Gives the objects of every slot whose flag differs between `from` and
// `to` the flag of `to` (a cancelled dialog's changes undone).
void RestoreLayerObjects(const LayerFlags& from, const LayerFlags& to);

} // namespace panel
