// The library's result slots: each owns the ring of the last call that filled
// it until ReleaseResultSlots frees it.
#pragma once

#include "rings/path_ring.h"

namespace tressle {

extern PathObject* g_VectorEngraveResult;
extern PathObject* g_ImageEngraveResult;
extern PathObject* g_HiPointResult;

// Frees the three slots in that order and empties them; empty slots are skipped.
void ReleaseResultSlots() noexcept;

} // namespace tressle
