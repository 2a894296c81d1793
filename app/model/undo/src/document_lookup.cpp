#include "document_lookup_p.h"

DocumentById::DocumentById(const CShapeList& list, std::size_t lookups, StepIndex& index)
    : list_(list), indexed_(lookups > kIndexAbove), index_(index)
{
    if (!indexed_)
        return;
    for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
        const POSITION here = p;
        IdPlace* place = index_.Place(CShapeList::GetNext(p)->GetId());
        if (place != nullptr && place->at == nullptr)
            place->at = here; // the first of equal ids, as FindById
    }
}

POSITION DocumentById::Find(int id) const
{
    if (!indexed_) {
        POSITION found = nullptr;
        list_.FindById(id, &found);
        return found;
    }
    const IdPlace* place = index_.Find(id);
    return place == nullptr ? nullptr : place->at;
}

void DocumentById::Added(int id, POSITION position)
{
    if (!indexed_)
        return;
    IdPlace* place = index_.Place(id);
    if (place != nullptr && place->at == nullptr)
        place->at = position;
}

void DocumentById::Removed(int id)
{
    if (!indexed_)
        return;
    if (IdPlace* place = index_.Find(id))
        place->at = nullptr;
}

DocumentOrder::DocumentOrder(const CShapeList* list, std::size_t lookups)
    : list_(list), indexed_(list != nullptr && lookups > kIndexAbove)
{
    if (!indexed_)
        return;
    index_.reserve(list->GetCount());
    for (POSITION p = list->GetHeadPosition(); p != nullptr;) {
        const POSITION here = p;
        index_.emplace(CShapeList::GetNext(p), here);
    }
}

int DocumentOrder::NextIdOf(const CShape& shape) const
{
    if (list_ == nullptr)
        return 0;
    POSITION p = nullptr;
    if (indexed_) {
        const auto it = index_.find(&shape);
        p = it == index_.end() ? nullptr : it->second;
    } else {
        p = list_->Find(&shape);
    }
    return p == nullptr ? 0 : NextIdAfter(p);
}

int NextIdAfter(POSITION position)
{
    CShapeList::GetNext(position);
    return position == nullptr ? 0 : CShapeList::GetAt(position)->GetId();
}
