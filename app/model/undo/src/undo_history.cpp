// Recording steps and keeping the two rings.
#include "undo/undo_history.h"

#include "document_lookup_p.h"
#include "read_ahead_p.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"


CUndoHistory g_UndoHistory;

namespace {

// The copies held by the undone steps' changes, which a new step drops,
// handed out in their order to be written over.
class SpareCopies {
public:
    using Slots = std::array<CUndoHistory::Step, CUndoHistory::kSteps>;
    // `written` is the step the new entries go into, if it is one of them.
    SpareCopies(Slots& slots, int start, int count, const CUndoHistory::Step* written)
        : slots_(slots), start_(start), count_(count), written_(written)
    {
        Advance();
    }

    // The entry of the next spare, written over with CopyShapeState of
    // `shape` and still holding it; null when there is none it can be
    // written over. The caller takes the copy out of the entry, or keeps
    // the entry as the new one.
    UndoEntry* WrittenOver(const CShape& shape)
    {
        if (UndoEntry* spare = NextSpare()) {
            if (CopyShapeStateOver(*spare->state, shape)) {
                if (current_ != written_) // so a step left without copies needs no clearing
                    current_->owned -= current_->owned > 0 ? 1 : 0;
                return spare;
            }
        }
        return nullptr;
    }

private:
    UndoEntry* NextSpare()
    {
        while (current_ != nullptr) {
            std::vector<UndoEntry>& entries = current_->entries;
            while (entry_ < entries.size()) {
                UndoEntry& entry = entries[entry_++];
                if (entry.kind == UNDO_CHANGED && entry.state)
                    return &entry;
            }
            Advance();
        }
        return nullptr;
    }
    // The next undone step, or null after the last.
    void Advance()
    {
        current_ = step_ < count_ ? &slots_[static_cast<std::size_t>((start_ + step_) % CUndoHistory::kSteps)] : nullptr;
        ++step_;
        entry_ = 0;
    }

    Slots& slots_;
    int start_;
    int count_;
    const CUndoHistory::Step* written_;
    int step_ = 0;
    CUndoHistory::Step* current_ = nullptr;
    std::size_t entry_ = 0;
};

bool HoldsCopy(int kind) { return kind == UNDO_DELETED || kind == UNDO_CHANGED; }

// The entry of `shape` but for its copy.
UndoEntry ValuesOf(const CShape& shape, int kind, const DocumentOrder& order)
{
    UndoEntry entry;
    entry.kind = kind;
    if (HoldsCopy(kind))
        entry.color = shape.GetColor();
    if (kind == UNDO_DELETED)
        entry.nextId = order.NextIdOf(shape);
    entry.id = shape.GetId();
    entry.arrayGroup = shape.GetArrayGroup();
    entry.arrayColumn = shape.GetArrayColumn();
    entry.arrayRow = shape.GetArrayRow();
    return entry;
}

UndoEntry MakeEntry(const CShape& shape, int kind, const DocumentOrder& order)
{
    std::unique_ptr<CShape> copy = HoldsCopy(kind) ? CopyShapeState(shape) : nullptr;
    UndoEntry entry = ValuesOf(shape, kind, order);
    entry.state = std::move(copy);
    return entry;
}

} // namespace

CUndoHistory::CUndoHistory() = default;

CUndoHistory::~CUndoHistory() { Clear(); }

void CUndoHistory::Ring::Grow()
{
    if (count == kSteps)
        start = (start + 1) % kSteps;
    else
        ++count;
}

void CUndoHistory::Ring::DropOldestIfFull()
{
    if (count == kSteps) {
        start = (start + 1) % kSteps;
        --count;
    }
}

void CUndoHistory::Ring::Clear()
{
    for (Step& step : slots)
        step.Drop();
    start = 0;
    count = 0;
}

void CUndoHistory::Step::Restart()
{
    low = INT_MAX;
    high = INT_MIN;
    givesBack = false;
    kinds = 0;
    owned = 0;
}

void CUndoHistory::Step::Drop()
{
    if (owned > 0)
        entries.clear();
    Restart();
}

// A new step drops every undone step; the 21st overwrites the oldest.
void CUndoHistory::Store(Step step)
{
    redo_.Clear();
    undo_.Next() = std::move(step);
    undo_.Grow();
}

void CUndoHistory::MarkRecorded()
{
    SetActiveDocumentModified(1);
    if (g_UserOrigin.UserOriginSet != 0) {
        g_UserOrigin.UserOriginSet = 0;
        if (redrawView_)
            redrawView_();
        if (originCleared_)
            originCleared_();
    }
}

void CUndoHistory::RecordShape(CShape* shape, int kind)
{
    if (shape == nullptr)
        return;
    MarkRecorded();
    Step step;
    step.Put(0, MakeEntry(*shape, kind, DocumentOrder(g_ShapeList, 1)));
    Store(std::move(step));
}

void CUndoHistory::RecordList(const CShapeList* list, int kind)
{
    if (list == nullptr || list->IsEmpty())
        return;
    MarkRecorded();
    StoreList(*list, kind);
}

void CUndoHistory::RecordListKeepOrigin(const CShapeList* list, int kind)
{
    if (list == nullptr || list->IsEmpty())
        return;
    SetActiveDocumentModified(1);
    StoreList(*list, kind);
}

void CUndoHistory::StoreList(const CShapeList& listRef, int kind)
{
    const CShapeList* list = &listRef;
    const DocumentOrder order(g_ShapeList, kind == UNDO_DELETED ? list->GetCount() : 0);
    // The undone steps' copies are private to the history (an undone change
    // holds the object's content as it was before the undo), so a new step
    // of changes may write over them before the steps are dropped. Its
    // entries are written over those of the first undone step, whose spares
    // are then taken in turn ahead of the writing, so one step's memory is
    // gone through once; else over the step in the slot it takes (the
    // oldest of a full history).
    Step& slot = undo_.Next();
    const bool overUndone = kind == UNDO_CHANGED && redo_.count > 0;
    Step& step = overUndone ? redo_.slots[static_cast<std::size_t>(redo_.start)] : slot;
    if (!overUndone)
        undo_.DropOldestIfFull(); // its slot is written over: never undone half written
    if (step.entries.capacity() < list->GetCount()) {
        if (!overUndone)
            step.entries.clear();
        step.entries.reserve(list->GetCount());
    }
    SpareCopies spares(redo_.slots, redo_.start, redo_.count, &step);
    redo_.count = 0; // dropped by this step: none may be redone should writing stop half way
    step.Restart();
    RecordReadAhead ahead(*list, HoldsCopy(kind), overUndone ? &step.entries : nullptr);
    std::size_t n = 0;
    for (const CShape* shape : *list) {
        ahead.Before(n);
        UndoEntry* spare = kind == UNDO_CHANGED ? spares.WrittenOver(*shape) : nullptr;
        if (spare != nullptr && n < step.entries.size() && spare == &step.entries[n]) {
            step.Keep(n++, ValuesOf(*shape, kind, order)); // the copy stays in the entry it is in
            continue;
        }
        UndoEntry entry = ValuesOf(*shape, kind, order);
        if (HoldsCopy(kind))
            entry.state = spare != nullptr ? std::move(spare->state) : CopyShapeState(*shape);
        step.Put(n++, std::move(entry));
    }
    step.Finish(n);
    if (overUndone)
        std::swap(step, slot); // the slot's old step is dropped with the undone ones
    redo_.Clear();
    undo_.Grow();
}

UndoEntry* CUndoHistory::AddPending(CShape* shape, int kind)
{
    if (shape == nullptr)
        return nullptr;
    pending_.push_back(MakeEntry(*shape, kind, DocumentOrder(g_ShapeList, 1)));
    return &pending_.back();
}

void CUndoHistory::CommitPending()
{
    if (pending_.empty())
        return;
    Step step;
    step.entries.reserve(pending_.size());
    std::size_t n = 0;
    for (UndoEntry& entry : pending_)
        step.Put(n++, std::move(entry));
    pending_.clear();
    Store(std::move(step));
}

void CUndoHistory::BeginJoin(const CShapeList& list)
{
    const DocumentOrder none(nullptr, 0);
    for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
        const POSITION here = p;
        UndoEntry entry = MakeEntry(*CShapeList::GetNext(p), UNDO_CHANGED, none);
        entry.nextId = NextIdAfter(here); // the place, should the join absorb it
        pending_.push_back(std::move(entry));
    }
}

void CUndoHistory::EndJoin(CShapeList& absorbed)
{
    IdTable<int> places(pending_.size());
    for (const UndoEntry& entry : pending_)
        places.insert(entry.id, entry.nextId);
    while (CShape* shape = absorbed.RemoveHead()) {
        UndoEntry entry;
        entry.kind = UNDO_DELETED;
        entry.id = shape->GetId();
        entry.color = shape->GetColor();
        entry.arrayGroup = shape->GetArrayGroup();
        entry.arrayColumn = shape->GetArrayColumn();
        entry.arrayRow = shape->GetArrayRow();
        entry.state.reset(shape); // the absorbed shape itself, as it came
        const int* place = places.find(entry.id);
        entry.nextId = place == nullptr ? 0 : *place;
        pending_.push_back(std::move(entry));
    }
    if (pending_.empty())
        return;
    MarkRecorded();
    CommitPending();
}

void CUndoHistory::Undo() { Replay(undo_, redo_); }

void CUndoHistory::Redo() { Replay(redo_, undo_); }

void CUndoHistory::Clear()
{
    redo_.Clear();
    undo_.Clear();
    pending_.clear();
}
