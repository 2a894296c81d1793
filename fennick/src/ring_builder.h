// Owning handles and small builders over the shared work-path rings, used by
// every reader: records under construction are freed if reading stops early.
#pragma once

#include "rings/path_ring.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace fennick {

struct LayerRingDeleter {
    void operator()(PathLayer* ring) const { FreePathLayers(ring); }
};
using LayerRing = std::unique_ptr<PathLayer, LayerRingDeleter>;

struct ObjectDeleter {
    void operator()(PathObject* object) const { FreePathObjects(object); }
};
using OwnedObject = std::unique_ptr<PathObject, ObjectDeleter>;

// Most segments one import may hold (about 1.3 GB of records).
inline constexpr std::size_t kMaxSegments = std::size_t{1} << 24;

OwnedObject NewObject(PathObjectKind kind);

// Appends the straight segment (sx, sy)-(ex, ey); the first segment of an
// object sets its box from both ends, later ones grow it by their end.
PathSegment* AddSegment(PathObject& object, double sx, double sy, double ex, double ey);

// Grows the object's box to take in (x, y).
void GrowBox(PathObject& object, double x, double y);

// The last segment of an object's ring, or null.
inline PathSegment* LastSegment(const PathObject& object)
{
    return object.segments != nullptr ? object.segments->prev : nullptr;
}

// Unlinks and frees the last segment of an object.
void RemoveLastSegment(PathObject& object);

// Groups keyed by an int, kept in the order in which their keys first get an
// object. The key stands in the group's layer number.
class GroupRing {
public:
    void Add(int key, OwnedObject object);
    bool empty() const { return ring_ == nullptr; }
    LayerRing Take();

private:
    LayerRing ring_;
    std::unordered_map<int, PathLayer*> byKey_;
    PathLayer* last_ = nullptr;
    int lastKey_ = 0;
};

} // namespace fennick
