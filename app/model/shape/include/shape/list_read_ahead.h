// Asking for memory ahead of a walk over a long shape list.
#pragma once

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <array>
#include <cstddef>

// Asks for the memory of the objects a walk over a long list comes to next,
// so that the walk does not wait on memory at every object: first each
// object and its path, then, some objects later, its outline, found through
// the path. Asking is a hint: it changes nothing, and a walk that leaves the
// list's order only wastes it.
class ListReadAhead {
public:
    static constexpr std::size_t kObjects = 8;  // objects ahead whose first lines are asked for
    static constexpr std::size_t kOutlines = 4; // objects ahead whose outlines are asked for

    // `writes`: the walk changes the objects' outlines. A null list asks
    // for nothing.
    ListReadAhead(const CShapeList* list, bool writes)
        : next_(list != nullptr ? list->GetHeadPosition() : nullptr), writes_(writes)
    {
        for (std::size_t n = 0; n < kObjects; ++n)
            Take(n);
    }

    // Before the walk reaches the list's n-th object, for n = 0, 1, ...
    void Before(std::size_t n)
    {
        if (const CShape* object = ahead_[(n + kOutlines) % kObjects])
            writes_ ? AskOutline<true>(*object) : AskOutline<false>(*object);
        Take(n + kObjects);
    }

    // The object's first cache line and its path.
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

private:
    // The n-th object, into the place of the one kObjects before.
    void Take(std::size_t n)
    {
        const CShape* object = next_ != nullptr ? CShapeList::GetNext(next_) : nullptr;
        ahead_[n % kObjects] = object;
        if (object != nullptr)
            writes_ ? AskObject<true>(*object) : AskObject<false>(*object);
    }

    POSITION next_;
    bool writes_;
    std::array<const CShape*, kObjects> ahead_{};
};
