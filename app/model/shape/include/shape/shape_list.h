// CShapeList: the ordered list of drawing objects used everywhere (the
// document's list, a composite's children, the selection, the builders'
// lists). It never owns its objects; only DeleteAll deletes them. Around
// every insertion and removal it calls its owner's callbacks, in this
// order: context-style before, list-style before, the change itself,
// context-style after, list-style after. Context-style callbacks run only
// while the context is set. Callback results are ignored, except that
// RemoveAt returns the list-style after remove-one result.
#pragma once

#include "path2d/geometry.h"
#include "shape/shape_values.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

class Canvas;
class CShape;
class CShapeList;
class ShapeGrid;
struct ShapeListNode;

// A place in one list; null for none.
using POSITION = ShapeListNode*;

struct ShapeListContextCallbacks {
    int (*addListAtHead)(CShapeList* other, void* context) = nullptr;
    int (*addListAtTail)(CShapeList* other, void* context) = nullptr;
    int (*removeAll)(void* context) = nullptr;
    int (*addOne)(CShape* object, POSITION position, void* context) = nullptr;
    int (*removeOne)(CShape* object, POSITION position, void* context) = nullptr;
};

struct ShapeListCallbacks {
    int (*removeAll)(CShapeList* list) = nullptr;
    int (*addListAtHead)(CShapeList* list, CShapeList* other) = nullptr;
    int (*addListAtTail)(CShapeList* list, CShapeList* other) = nullptr;
    int (*addOne)(CShapeList* list, CShape* object, POSITION position) = nullptr;
    int (*removeOne)(CShapeList* list, CShape* object, POSITION position) = nullptr;
};

class CShapeList {
public:
    CShapeList();
    CShapeList(const CShapeList&) = delete;
    CShapeList& operator=(const CShapeList&) = delete;
    // Frees the nodes only: no callback runs and no object is deleted.
    ~CShapeList();

    // Counts the list's insertions and removals.
    std::uint64_t Revision() const { return revision_; }
    // A grid over the members' bounds, made again once the list or the
    // outline of a shape under a grid has changed since it was made.
    const ShapeGrid& Grid() const;

    // Set by the owner right after construction.
    void* context = nullptr;
    ShapeListContextCallbacks contextBefore;
    ShapeListCallbacks before;
    ShapeListContextCallbacks contextAfter;
    ShapeListCallbacks after;

    std::size_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    POSITION GetHeadPosition() const { return head_; }
    POSITION GetTailPosition() const { return tail_; }
    CShape* GetHead() const;
    CShape* GetTail() const;
    static CShape* GetAt(POSITION position);
    // The object at `position`, moving it to the next place.
    static CShape* GetNext(POSITION& position);
    static CShape* GetPrev(POSITION& position);
    POSITION Find(const CShape* object) const;

    POSITION AddHead(CShape* object);
    POSITION AddTail(CShape* object);
    POSITION InsertBefore(POSITION position, CShape* object);
    POSITION InsertAfter(POSITION position, CShape* object);
    // Adds every object of `other`, which keeps them.
    void AddHeadList(CShapeList* other);
    void AddTailList(CShapeList* other);
    int RemoveAt(POSITION position);
    // Null, and nothing happens, on an empty list.
    CShape* RemoveHead();
    CShape* RemoveTail();
    void RemoveAll();
    // Removes the object when it is in the list; the place after it, or null.
    POSITION Remove(CShape* object);
    // A move runs one remove-one and one add-one notification; while it
    // runs, IsMovingEntry is true, so owners can tell it from a removal.
    void MoveToTail(POSITION position);
    POSITION MoveToHead(POSITION position);
    bool IsMovingEntry() const { return moving_; }
    // Removes and deletes every object, head first.
    void DeleteAll();

    CShape* FindById(int id, POSITION* position) const;
    // Union of the members' bounds; (0, 0, 0, 0) for an empty list.
    qm::RectF GetBoundsF() const;
    RectI GetBounds() const;
    void OffsetAll(float dx, float dy);
    // 1 when any member was smoothed.
    int SmoothAll(int level);
    void CloseAll();
    void DrawLeadInOutAll(Canvas& canvas) const;
    void DrawPathAll(Canvas& canvas, double factor) const;
    void DrawAll(Canvas& canvas, int boundsOnly, int columns, double columnPitch, int rows, double rowPitch) const;
    // Units that move on their own: each ungrouped member, and each
    // distinct innermost group id.
    int CountGroups() const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CShape*;
        using difference_type = std::ptrdiff_t;
        using pointer = CShape* const*;
        using reference = CShape* const&;

        Iterator() = default;
        explicit Iterator(POSITION p) : p_(p) {}
        reference operator*() const;
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        POSITION p_ = nullptr;
    };
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(); }

private:
    POSITION Link(POSITION previous, CShape* object);
    // Keeps the node for the next insertion unless `keepNode` is false.
    CShape* Unlink(POSITION position, bool keepNode = true);
    void FreeSpareNodes();
    void NotifyAddOne(bool afterChange, CShape* object, POSITION position);
    int NotifyRemoveOne(bool afterChange, CShape* object, POSITION position);
    void AddList(CShapeList* other, bool atHead);

    POSITION head_ = nullptr;
    POSITION tail_ = nullptr;
    std::size_t count_ = 0;
    bool moving_ = false;
    std::uint64_t revision_ = 0;
    mutable std::unique_ptr<ShapeGrid> grid_;
    mutable std::uint64_t gridRevision_ = 0;
    mutable std::uint64_t gridOutlines_ = 0;
    // Nodes of removed objects, taken again by the next insertions, so a
    // step that takes objects out and puts them back allocates nothing and
    // reads no cold free list; freed by RemoveAll, DeleteAll and the
    // destructor.
    std::vector<ShapeListNode*> spareNodes_;
};

// The document's list of all drawing objects; null until the document exists.
extern CShapeList* g_ShapeList;
