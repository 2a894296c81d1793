// Ring walking and linking shared by the three record types.
#pragma once

namespace qm::rings {

// Links `record` in before `*head`; an empty ring gets it as a ring of its own.
template <typename T>
void linkAtTail(T** head, T* record)
{
    if (head == nullptr || record == nullptr)
        return;
    if (*head == nullptr) {
        record->prev = record;
        record->next = record;
        *head = record;
        return;
    }
    T* tail = (*head)->prev;
    record->prev = tail;
    record->next = *head;
    tail->next = record;
    (*head)->prev = record;
}

// Cuts the ring open after its tail, then hands every record to `release` in
// ring order. The next link is read before the record is released.
template <typename T, typename Release>
void releaseRing(T* head, Release release)
{
    if (head == nullptr)
        return;
    head->prev->next = nullptr;
    for (T* r = head; r != nullptr;) {
        T* next = r->next;
        release(r);
        r = next;
    }
}

// Calls `visit` on every record from the head round to the tail.
template <typename T, typename Visit>
void forEach(T* head, Visit visit)
{
    if (head == nullptr)
        return;
    T* r = head;
    do {
        T* next = r->next;
        visit(r);
        r = next;
    } while (r != head);
}

} // namespace qm::rings
