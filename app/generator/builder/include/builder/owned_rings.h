// Work-path rings held by one owner and freed with their objects.
#pragma once

#include "rings/path_ring.h"

#include <memory>

struct ObjectRingDeleter {
    void operator()(PathObject* ring) const { FreePathObjects(ring); }
};
using ObjectRing = std::unique_ptr<PathObject, ObjectRingDeleter>;

struct LayerRingDeleter {
    void operator()(PathLayer* ring) const { FreePathLayers(ring); }
};
using LayerRing = std::unique_ptr<PathLayer, LayerRingDeleter>;

// Appends the objects of `more` (taken over) to the end of `ring`.
inline void AppendObjects(ObjectRing& ring, ObjectRing more)
{
    PathObject* head = ring.release();
    AppendPathObjects(&head, more.release());
    ring.reset(head);
}
