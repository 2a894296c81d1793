// Asking for memory ahead of a long walk over the objects a step records.
#pragma once

#include "shape/shape.h"
#include "shape/shape_list.h"
#include "undo/undo_entry.h"

#include <array>
#include <cstddef>
#include <vector>

// Asks for the memory that recording the next objects of a long list will
// read and write while one entry is written, so the walk does not wait on
// memory at every object: first each object and the copy it is to be
// written into, then, some entries later, their outlines, found through
// them.
class ReadAhead {
public:
    static constexpr std::size_t kObjects = 8;  // entries ahead whose objects are asked for
    static constexpr std::size_t kOutlines = 4; // entries ahead whose outlines are asked for

    // `copies` are the entries whose copies the step writes over in turn;
    // null for none. Nothing is asked for a step that copies nothing.
    ReadAhead(const CShapeList& list, const std::vector<UndoEntry>* copies, bool copying)
        : next_(copying ? list.GetHeadPosition() : nullptr), copies_(copies), copying_(copying)
    {
        for (std::size_t n = 0; n < kObjects; ++n)
            Take(n);
    }

    // Before entry n is written, for n = 0, 1, ...
    void Before(std::size_t n)
    {
        if (!copying_)
            return;
        if (const CShape* object = ahead_[(n + kOutlines) % kObjects])
            AskOutline<false>(*object);
        if (copies_ != nullptr) {
            if (const CShape* copy = CopyAt(n + kObjects))
                AskObject<true>(*copy);
            if (const CShape* copy = CopyAt(n + kOutlines))
                AskOutline<true>(*copy);
        }
        Take(n + kObjects);
    }

private:
    const CShape* CopyAt(std::size_t n) const { return n < copies_->size() ? (*copies_)[n].state.get() : nullptr; }
    // The object of entry n, into the place of the one kObjects before.
    void Take(std::size_t n)
    {
        const CShape* object = next_ != nullptr ? CShapeList::GetNext(next_) : nullptr;
        ahead_[n % kObjects] = object;
        if (object != nullptr)
            AskObject<false>(*object);
    }
    // The object's first line and its path.
    template <bool write>
    static void AskObject(const CShape& object)
    {
        __builtin_prefetch(&object, 0);
        __builtin_prefetch(&object.GetPath(), write ? 1 : 0);
    }
    template <bool write>
    static void AskOutline(const CShape& object)
    {
        __builtin_prefetch(object.GetPath().Points().data(), write ? 1 : 0);
        __builtin_prefetch(object.GetPath().Types().data(), write ? 1 : 0);
    }

    POSITION next_;
    const std::vector<UndoEntry>* copies_;
    bool copying_;
    std::array<const CShape*, kObjects> ahead_{};
};
