// The index from colour to the first slot in use with that colour.
#pragma once

#include "platform/win_types.h"

// Records that `slot` has just come into use with its current colour.
void NoteLayerInUse(int slot);
// Records that a slot went out of use (or several did).
void NoteLayerOutOfUse();
