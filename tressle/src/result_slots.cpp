/*
 * Holds three global ring heads and frees those that are set, clearing each one so that a repeated
 * release does nothing.
 */
#include "result_slots.h"

#include <initializer_list>

namespace tressle {

PathObject* g_VectorEngraveResult = nullptr;
PathObject* g_ImageEngraveResult = nullptr;
PathObject* g_HiPointResult = nullptr;

void ReleaseResultSlots() noexcept {
    for (PathObject** slot : {&g_VectorEngraveResult, &g_ImageEngraveResult, &g_HiPointResult}) {
        if (*slot == nullptr) continue;
        FreePathObjects(*slot);
        *slot = nullptr;
    }
}

} // namespace tressle
