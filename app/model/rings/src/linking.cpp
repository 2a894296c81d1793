/*
 * Links single records or whole rings in at the tail, which in a circular ring is also the place
 * just before the head.
 */
#include "ring_p.h"
#include "rings/path_ring.h"

using qm::rings::linkAtTail;

void AppendPathSegment(PathSegment** head, PathSegment* segment)
{
    linkAtTail(head, segment);
}

void AppendPathObject(PathObject** head, PathObject* object)
{
    linkAtTail(head, object);
}

void AppendPathLayer(PathLayer** head, PathLayer* layer)
{
    linkAtTail(head, layer);
}

void PrependPathObject(PathObject** head, PathObject* object)
{
    if (head == nullptr || object == nullptr)
        return;
    // The record now sits just before the old head, so moving the head pointer alone makes it
    // first.
    linkAtTail(head, object);
    *head = object;
}

PathObject* AppendPathObjects(PathObject** head, PathObject* ring)
{
    if (head == nullptr)
        return ring;
    if (ring == nullptr)
        return *head;
    if (*head == nullptr) {
        *head = ring;
        return ring;
    }
    // Both tails are read first, because the writes below overwrite the prev links they come from.
    PathObject* tail = (*head)->prev;
    PathObject* ringTail = ring->prev;
    tail->next = ring;
    ring->prev = tail;
    ringTail->next = *head;
    (*head)->prev = ringTail;
    return *head;
}
