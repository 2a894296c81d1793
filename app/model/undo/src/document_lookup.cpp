/*
 * Finds places in the drawing's list by object id or by object address. With few look-ups both
 * classes walk the list. With many, DocumentById fills the caller's StepIndex bit by bit as ids
 * are asked for, while DocumentOrder hashes the whole list in its constructor. A replay has to
 * report its additions and removals to DocumentById, or later answers would go stale.
 */
#include "document_lookup_p.h"

#include <algorithm>
#include <bit>
#include <cstdint>

DocumentById::DocumentById(const CShapeList& list, std::size_t lookups, StepIndex& index, bool listStays)
    : list_(list), indexed_(lookups > kIndexAbove), index_(index), unread_(indexed_ ? list.GetHeadPosition() : nullptr),
      inTurn_(indexed_ && listStays)
{
}

POSITION DocumentById::FindInTurn(int id)
{
    // Ids found in turn rise strictly, so none passed so far equals this one. In a list 3, 5, 5 a
    // second request for 5 fails this test and the index gives the first 5 again.
    if (unread_ != nullptr && id > lastInTurn_ && CShapeList::GetAt(unread_)->GetId() == id) {
        lastInTurn_ = id; // so no object before this one has its id
        const POSITION here = unread_;
        CShapeList::GetNext(unread_);
        return here;
    }
    inTurn_ = false;
    // Objects passed in turn were never put in the index, so reading starts again at the head.
    unread_ = list_.GetHeadPosition();
    return FindIndexed(id);
}

void StepIndex::Clean()
{
    stale_ = false;
    if (flat_) {
        slots_.assign(static_cast<std::size_t>(span_), IdPlace{});
        hashed_.reset(0);
    } else {
        slots_.clear();
        hashed_.reset(places_);
    }
}

POSITION DocumentById::FindInList(int id) const
{
    POSITION found = nullptr;
    list_.FindById(id, &found);
    return found;
}

void DocumentById::ReadUpTo(const IdPlace& place)
{
    // `place` refers into the index, so the write below to read->at is what ends the loop.
    while (place.at == nullptr && unread_ != nullptr) {
        const POSITION here = unread_;
        IdPlace* read = index_.Place(CShapeList::GetNext(unread_)->GetId());
        if (read != nullptr && read->at == nullptr)
            read->at = here; // the first of equal ids, as FindById
    }
}

// An added object is found only when the list as it stood had none of its
// id, so the rest of that list is read first.
void DocumentById::Added(int id, POSITION position)
{
    if (!indexed_)
        return;
    // A temporary place lies outside the index and is never filled, so only the end of the list
    // stops the reading.
    if (unread_ != nullptr)
        ReadUpTo(IdPlace{}); // to the end
    IdPlace* place = index_.Place(id);
    // An object already listed under this id keeps its place; a removed one gives way.
    if (place != nullptr && (place->at == nullptr || place->at == Gone()))
        place->at = position;
}

DocumentOrder::DocumentOrder(const CShapeList* list, std::size_t lookups)
    : list_(list), indexed_(list != nullptr && lookups > kIndexAbove)
{
    if (!indexed_)
        return;
    // At least half the slots stay empty, which keeps probes short and lets them end. For 20
    // objects there are 64 slots and shift_ is 58.
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * list->GetCount())));
    shift_ = 64 - std::countr_zero(slots_.size());
    for (POSITION p = list->GetHeadPosition(); p != nullptr;) {
        const POSITION here = p;
        const CShape* object = CShapeList::GetNext(p);
        std::size_t i = Home(object);
        while (slots_[i].object != nullptr && slots_[i].object != object)
            i = (i + 1) & (slots_.size() - 1);
        if (slots_[i].object == nullptr)
            slots_[i] = {object, here}; // the first place of an object, as Find
    }
}

std::size_t DocumentOrder::Home(const CShape* object) const
{
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object) >> 4);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

POSITION DocumentOrder::Indexed(const CShape* object) const
{
    for (std::size_t i = Home(object); slots_[i].object != nullptr; i = (i + 1) & (slots_.size() - 1))
        if (slots_[i].object == object)
            return slots_[i].at;
    return nullptr;
}

int DocumentOrder::NextIdOf(const CShape& shape) const
{
    if (list_ == nullptr)
        return 0;
    const POSITION p = indexed_ ? Indexed(&shape) : list_->Find(&shape);
    return p == nullptr ? 0 : NextIdAfter(p);
}

int NextIdAfter(POSITION position)
{
    // GetNext moves the by-value copy on, so the caller's position is unchanged; it must not be
    // null.
    CShapeList::GetNext(position);
    return position == nullptr ? 0 : CShapeList::GetAt(position)->GetId();
}
