#include "document_lookup_p.h"

// Room for every object a replay may add, so the index never grows.
DocumentById::DocumentById(const CShapeList& list, std::size_t lookups, std::size_t adds)
    : list_(list), indexed_(lookups > kIndexAbove),
      index_(indexed_ ? static_cast<std::size_t>(list.GetCount()) + adds : 0)
{
    if (!indexed_)
        return;
    for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
        const POSITION here = p;
        index_.insert(CShapeList::GetNext(p)->GetId(), here); // the first of equal ids, as FindById
    }
}

POSITION DocumentById::Find(int id) const
{
    if (!indexed_) {
        POSITION found = nullptr;
        list_.FindById(id, &found);
        return found;
    }
    const POSITION* found = index_.find(id);
    return found == nullptr ? nullptr : *found;
}

void DocumentById::Added(int id, POSITION position)
{
    if (indexed_)
        index_.insert(id, position);
}

void DocumentById::Removed(int id)
{
    if (indexed_)
        index_.erase(id);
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
