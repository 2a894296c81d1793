#include "ring_p.h"
#include "rings/path_ring.h"

#include <utility>

void ReversePathObject(PathObject* object)
{
    if (object == nullptr || object->segments == nullptr)
        return;
    PathSegment* head = object->segments;
    qm::rings::forEach(head, [](PathSegment* s) {
        std::swap(s->prev, s->next);
        std::swap(s->startX, s->endX);
        std::swap(s->startY, s->endY);
    });
    // With the links swapped, the former head's next is the former tail.
    object->segments = head->next;
}
