/*
 * Reorders a ring of path objects and picks their starts according to the optimizer's settings.
 * Optimize refreshes the boxes, sets aside objects with unusable coordinates, has Order arrange
 * the rest and links everything into a ring again. Order hands the work to the inner-to-outer pass
 * or to the band sweep.
 */
#include "path_optimizer.h"

#include <cmath>

#include "band_sweep.h"
#include "containment_order.h"
#include "object_start.h"

namespace tressle {
namespace {

// False for NaN and infinities too.
bool Usable(double v) { return std::fabs(v) <= kCoordinateLimit; }

} // namespace

bool IsOrderable(const PathObject* object) {
    const PathSegment* head = object->segments;
    if (head == nullptr) return false;
    const PathSegment* s = head;
    do {
        // A comparison with NaN is false, so one bad coordinate is enough to refuse the object.
        if (!(Usable(s->startX) & Usable(s->startY) & Usable(s->endX) & Usable(s->endY))) return false;
        s = s->next;
    } while (s != head);
    return true;
}

std::vector<PathObject*> RingObjects(PathObject* ring) {
    std::vector<PathObject*> objects;
    if (ring == nullptr) return objects;
    PathObject* o = ring;
    do {
        objects.push_back(o);
        o = o->next;
    } while (o != ring);
    return objects;
}

PathObject* LinkRing(const std::vector<PathObject*>& objects) noexcept {
    if (objects.empty()) return nullptr;
    const std::size_t n = objects.size();
    // The index wraps, so the last object links to the first, and a single object links to itself.
    for (std::size_t i = 0; i < n; ++i) {
        objects[i]->next = objects[(i + 1) % n];
        objects[(i + 1) % n]->prev = objects[i];
    }
    return objects[0];
}

std::vector<PathObject*> CPathOptimizer::Order(const std::vector<PathObject*>& objects) const {
    SweepSettings sweep;
    sweep.sizes = {cellWidth, bandHeight};
    sweep.startSide = startSide == 0 ? 0 : 1;
    sweep.start = {startX, startY};
    sweep.autoStart = autoStart != 0;
    // The sizes go in as set, with the flag beside them; only the band sweep below gets sizes
    // computed here.
    if (innerToOuter) return OrderInnerToOuter(objects, {sweep, defaultBands != 0});
    if (defaultBands) sweep.sizes = ComputeDefaultBands(objects, sweep.sizes);
    return OrderByBands(objects, sweep);
}

// Everything that allocates happens before the ring is relinked, so a failure
// leaves the ring whole.
PathObject* CPathOptimizer::Optimize(PathObject* ring) {
    if (ring == nullptr) return nullptr;
    // Must come first, since the ordering reads the stored boxes.
    RecalcPathObjectBoxes(ring);
    std::vector<PathObject*> usable;
    std::vector<PathObject*> unusable;
    PathObject* o = ring;
    do {
        (IsOrderable(o) ? usable : unusable).push_back(o);
        o = o->next;
    } while (o != ring);
    const PathPoint start{startX, startY};
    // Here the ring keeps its order and its head; only starts and directions may change, and
    // gapOptimize takes precedence over autoStart.
    if (!optimize) {
        if (gapOptimize)
            ChooseFarthestStarts(usable, start);
        else if (autoStart)
            ChooseNearestStarts(usable, start);
        return ring;
    }
    std::vector<PathObject*> ordered = Order(usable);
    // Follows the ordering because each object's farthest start depends on where the one before it
    // ends.
    if (gapOptimize) ChooseFarthestStarts(ordered, start);
    // Unusable objects go last in their ring order, so they stay in the ring.
    ordered.insert(ordered.end(), unusable.begin(), unusable.end());
    return LinkRing(ordered);
}

} // namespace tressle
