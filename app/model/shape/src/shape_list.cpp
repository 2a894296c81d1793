/*
 * A doubly linked list of shape pointers in which the address of a node serves as the POSITION.
 * Insertions and removals go through Link and Unlink, which keep the two ends, the count and the
 * revision in step, while the public methods wrap them in callbacks before and after the change.
 * Removed nodes can be parked in spareNodes_ for Link to use again. The revision, together with
 * the outline revision of the shapes, tells Grid when its cached grid is out of date. Only
 * DeleteAll destroys the shapes themselves; the other removals just drop the pointers.
 */
#include "shape/shape_list.h"

#include "shape/shape.h"
#include "shape/shape_grid.h"

#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer a parked node is marked unreadable, so using a stale POSITION is reported
// although its memory is still allocated.
#define QM_POISON_NODE(node) ASAN_POISON_MEMORY_REGION((node), sizeof(ShapeListNode))
#define QM_UNPOISON_NODE(node) ASAN_UNPOISON_MEMORY_REGION((node), sizeof(ShapeListNode))
#else
#define QM_POISON_NODE(node) static_cast<void>(node)
#define QM_UNPOISON_NODE(node) static_cast<void>(node)
#endif

struct ShapeListNode {
    CShape* object = nullptr;
    ShapeListNode* prev = nullptr;
    ShapeListNode* next = nullptr;
};

CShapeList* g_ShapeList = nullptr;

CShapeList::CShapeList() = default;

// Frees the nodes without running callbacks and leaves the shapes alive.
CShapeList::~CShapeList()
{
    while (head_ != nullptr)
        delete std::exchange(head_, head_->next);
    FreeSpareNodes();
}

void CShapeList::FreeSpareNodes()
{
    if (spareNodes_.empty())
        return;
    for (ShapeListNode* node : spareNodes_) {
        // Parked nodes are poisoned, and the mark has to be lifted before the memory goes back to
        // the heap.
        QM_UNPOISON_NODE(node);
        delete node;
    }
    spareNodes_.clear();
    spareNodes_.shrink_to_fit();
}

// Builds the grid on demand and keeps it while both revisions stand still. A rebuild destroys the
// former grid, so a returned reference must not be held across changes to the list or its shapes.
const ShapeGrid& CShapeList::Grid() const
{
    // Read before the build, so an outline change during it makes the next call build again.
    const std::uint64_t outlines = CShape::OutlineRevision();
    if (!grid_ || gridRevision_ != revision_ || gridOutlines_ != outlines) {
        grid_ = std::make_unique<ShapeGrid>(*this);
        gridRevision_ = revision_;
        gridOutlines_ = outlines;
    }
    return *grid_;
}

CShape* CShapeList::GetHead() const { return head_ != nullptr ? head_->object : nullptr; }
CShape* CShapeList::GetTail() const { return tail_ != nullptr ? tail_->object : nullptr; }
CShape* CShapeList::GetAt(POSITION position) { return position->object; }

// Advances position before returning, so the caller may remove the returned member and go on. The
// position must not be null; it becomes null after the last member.
CShape* CShapeList::GetNext(POSITION& position)
{
    CShape* object = position->object;
    position = position->next;
    return object;
}

CShape* CShapeList::GetPrev(POSITION& position)
{
    CShape* object = position->object;
    position = position->prev;
    return object;
}

POSITION CShapeList::Find(const CShape* object) const
{
    for (POSITION p = head_; p != nullptr; p = p->next)
        if (p->object == object)
            return p;
    return nullptr;
}

CShapeList::Iterator::reference CShapeList::Iterator::operator*() const { return p_->object; }

CShapeList::Iterator& CShapeList::Iterator::operator++()
{
    p_ = p_->next;
    return *this;
}

// Links a node after `after` (at the head when null).
POSITION CShapeList::Link(POSITION previous, CShape* object)
{
    // Without a predecessor the old head becomes the successor; on an empty list both are null,
    // and the new node becomes head and tail.
    ShapeListNode* next = previous != nullptr ? previous->next : head_;
    ShapeListNode* node = nullptr;
    if (spareNodes_.empty()) {
        node = new ShapeListNode{object, previous, next};
    } else {
        node = spareNodes_.back();
        spareNodes_.pop_back();
        // Must precede the assignment, which writes into the poisoned node.
        QM_UNPOISON_NODE(node);
        *node = ShapeListNode{object, previous, next};
    }
    (node->prev != nullptr ? node->prev->next : head_) = node;
    (node->next != nullptr ? node->next->prev : tail_) = node;
    ++count_;
    ++revision_;
    return node;
}

// Position must be a live node of this list. The neighbours, or head_ and tail_ at the ends, are
// joined around it before the node is parked or freed.
CShape* CShapeList::Unlink(POSITION position, bool keepNode)
{
    (position->prev != nullptr ? position->prev->next : head_) = position->next;
    (position->next != nullptr ? position->next->prev : tail_) = position->prev;
    --count_;
    ++revision_;
    CShape* object = position->object;
    if (!keepNode) {
        delete position;
        return object;
    }
    // Growing the vector can throw; the node is already out of the list, so it is freed and the
    // removal still succeeds.
    try {
        spareNodes_.push_back(position);
    } catch (const std::bad_alloc&) {
        delete position; // no room to keep it
        return object;
    }
    QM_POISON_NODE(position);
    return object;
}

// The context callbacks run ahead of the list's own and need a non-null context as well.
void CShapeList::NotifyAddOne(bool afterChange, CShape* object, POSITION position)
{
    const ShapeListContextCallbacks& c = afterChange ? contextAfter : contextBefore;
    const ShapeListCallbacks& l = afterChange ? after : before;
    if (c.addOne != nullptr && context != nullptr)
        c.addOne(object, position, context);
    if (l.addOne != nullptr)
        l.addOne(this, object, position);
}

// Only the list callback's result is passed on; that of the context callback is dropped, and 0
// stands for no list callback.
int CShapeList::NotifyRemoveOne(bool afterChange, CShape* object, POSITION position)
{
    const ShapeListContextCallbacks& c = afterChange ? contextAfter : contextBefore;
    const ShapeListCallbacks& l = afterChange ? after : before;
    if (c.removeOne != nullptr && context != nullptr)
        c.removeOne(object, position, context);
    return l.removeOne != nullptr ? l.removeOne(this, object, position) : 0;
}

POSITION CShapeList::AddHead(CShape* object)
{
    NotifyAddOne(false, object, nullptr);
    POSITION p = Link(nullptr, object);
    NotifyAddOne(true, object, nullptr);
    return p;
}

POSITION CShapeList::AddTail(CShape* object)
{
    NotifyAddOne(false, object, nullptr);
    POSITION p = Link(tail_, object);
    NotifyAddOne(true, object, nullptr);
    return p;
}

// A null position inserts at the head. The callbacks get the position passed in, not the place of
// the new node.
POSITION CShapeList::InsertBefore(POSITION position, CShape* object)
{
    NotifyAddOne(false, object, position);
    POSITION p = Link(position != nullptr ? position->prev : nullptr, object);
    NotifyAddOne(true, object, position);
    return p;
}

// A null position appends at the tail.
POSITION CShapeList::InsertAfter(POSITION position, CShape* object)
{
    NotifyAddOne(false, object, position);
    POSITION p = Link(position != nullptr ? position : tail_, object);
    NotifyAddOne(true, object, position);
    return p;
}

// Runs the list-wide callbacks once and no addOne per member. The other list keeps its nodes, so
// both then hold the same shapes.
void CShapeList::AddList(CShapeList* other, bool atHead)
{
    auto contextCall = [&](const ShapeListContextCallbacks& c) {
        auto fn = atHead ? c.addListAtHead : c.addListAtTail;
        if (fn != nullptr && context != nullptr)
            fn(other, context);
    };
    auto listCall = [&](const ShapeListCallbacks& l) {
        auto fn = atHead ? l.addListAtHead : l.addListAtTail;
        if (fn != nullptr)
            fn(this, other);
    };
    contextCall(contextBefore);
    listCall(before);
    if (atHead) {
        // Walked backwards to keep the order: putting A, B before X links B, then A, giving A, B,
        // X.
        for (POSITION p = other->tail_; p != nullptr; p = p->prev)
            Link(nullptr, p->object);
    } else {
        for (POSITION p = other->head_; p != nullptr; p = p->next)
            Link(tail_, p->object);
    }
    contextCall(contextAfter);
    listCall(after);
}

void CShapeList::AddHeadList(CShapeList* other) { AddList(other, true); }

void CShapeList::AddTailList(CShapeList* other) { AddList(other, false); }

// Returns the result of the callback after the removal; the one before it cannot stop the removal.
int CShapeList::RemoveAt(POSITION position)
{
    CShape* object = position->object;
    NotifyRemoveOne(false, object, position);
    Unlink(position);
    return NotifyRemoveOne(true, object, position); // the place is gone: a value only
}

CShape* CShapeList::RemoveHead()
{
    if (head_ == nullptr)
        return nullptr;
    CShape* object = head_->object;
    RemoveAt(head_);
    return object;
}

CShape* CShapeList::RemoveTail()
{
    if (tail_ == nullptr)
        return nullptr;
    CShape* object = tail_->object;
    RemoveAt(tail_);
    return object;
}

// Runs removeAll callbacks in place of one removeOne per member, and frees every node, spare ones
// included.
void CShapeList::RemoveAll()
{
    if (contextBefore.removeAll != nullptr && context != nullptr)
        contextBefore.removeAll(context);
    if (before.removeAll != nullptr)
        before.removeAll(this);
    while (head_ != nullptr)
        Unlink(head_, false);
    FreeSpareNodes();
    if (contextAfter.removeAll != nullptr && context != nullptr)
        contextAfter.removeAll(context);
    if (after.removeAll != nullptr)
        after.removeAll(this);
}

// Takes out the first match and returns the place after it. Null means either that the object was
// not found or that it was last.
POSITION CShapeList::Remove(CShape* object)
{
    POSITION p = Find(object);
    if (p == nullptr)
        return nullptr;
    POSITION next = p->next;
    RemoveAt(p);
    return next;
}

// Removal and insertion both run their callbacks, with moving_ set throughout. The old position
// must not be used afterwards.
void CShapeList::MoveToTail(POSITION position)
{
    CShape* object = position->object;
    moving_ = true;
    RemoveAt(position);
    AddTail(object);
    moving_ = false;
}

POSITION CShapeList::MoveToHead(POSITION position)
{
    CShape* object = position->object;
    moving_ = true;
    RemoveAt(position);
    POSITION p = AddHead(object);
    moving_ = false;
    return p;
}

// Each shape leaves the list, with its callbacks, before it is deleted, so they still see a live
// object.
void CShapeList::DeleteAll()
{
    while (head_ != nullptr)
        delete RemoveHead();
    FreeSpareNodes();
}
