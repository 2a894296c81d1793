// Asking for memory ahead of the walk over a long list that a step records.
#pragma once

#include "shape/list_read_ahead.h"
#include "undo/undo_entry.h"

#include <cstddef>
#include <vector>

// ListReadAhead over the recorded list, and the same for the spare copies
// the entries will be written into, in turn, for writing.
class RecordReadAhead {
public:
    // `copies` are the entries whose copies the step writes over in turn;
    // null for none. A step that copies nothing asks for nothing.
    RecordReadAhead(const CShapeList& list, bool copying, const std::vector<UndoEntry>* copies)
        : objects_(copying ? &list : nullptr, false), copies_(copying ? copies : nullptr)
    {
    }

    // Before entry n is written, for n = 0, 1, ...
    void Before(std::size_t n)
    {
        objects_.Before(n);
        if (copies_ == nullptr)
            return;
        if (const CShape* copy = CopyAt(n + ListReadAhead::kObjects))
            ListReadAhead::AskObject<true>(*copy);
        if (const CShape* copy = CopyAt(n + ListReadAhead::kOutlines))
            ListReadAhead::AskOutline<true>(*copy);
    }

private:
    const CShape* CopyAt(std::size_t n) const { return n < copies_->size() ? (*copies_)[n].state.get() : nullptr; }

    ListReadAhead objects_;
    const std::vector<UndoEntry>* copies_;
};
