// Recording steps and keeping the two rings.
#include "undo/undo_history.h"

#include "document_lookup_p.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"


CUndoHistory g_UndoHistory;

namespace {

// Copies no step holds any more, handed out in order to be written over.
class SpareCopies {
public:
    explicit SpareCopies(std::vector<std::unique_ptr<CShape>>& spares) : spares_(spares) {}

    // CopyShapeState of `shape`, written over the next spare where it can.
    std::unique_ptr<CShape> CopyOf(const CShape& shape)
    {
        if (next_ < spares_.size()) {
            std::unique_ptr<CShape>& spare = spares_[next_++];
            if (CopyShapeStateOver(*spare, shape))
                return std::move(spare);
        }
        return CopyShapeState(shape);
    }

private:
    std::vector<std::unique_ptr<CShape>>& spares_;
    std::size_t next_ = 0;
};

UndoEntry MakeEntry(const CShape& shape, int kind, const DocumentOrder& order, SpareCopies* spares = nullptr)
{
    UndoEntry entry;
    entry.kind = kind;
    if (kind == UNDO_DELETED || kind == UNDO_CHANGED) {
        entry.state = spares != nullptr ? spares->CopyOf(shape) : CopyShapeState(shape);
        entry.color = shape.GetColor();
    }
    if (kind == UNDO_DELETED)
        entry.nextId = order.NextIdOf(shape);
    entry.id = shape.GetId();
    entry.arrayGroup = shape.GetArrayGroup();
    entry.arrayColumn = shape.GetArrayColumn();
    entry.arrayRow = shape.GetArrayRow();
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

void CUndoHistory::Ring::Clear()
{
    for (Step& step : slots)
        step.clear();
    start = 0;
    count = 0;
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
    step.push_back(MakeEntry(*shape, kind, DocumentOrder(g_ShapeList, 1)));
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
    // Written over the step in the slot it takes (the oldest of a full
    // history), so that step's memory is gone through once.
    Step& step = undo_.Next();
    if (step.capacity() < list->GetCount()) {
        step.clear();
        step.reserve(list->GetCount());
    }
    if (kind == UNDO_CHANGED)
        TakeSpareCopies();
    SpareCopies spares(spares_);
    SpareCopies* reuse = kind == UNDO_CHANGED ? &spares : nullptr;
    std::size_t n = 0;
    for (const CShape* shape : *list) {
        if (n < step.size())
            step[n] = MakeEntry(*shape, kind, order, reuse);
        else
            step.push_back(MakeEntry(*shape, kind, order, reuse));
        ++n;
    }
    step.resize(n);
    spares_.clear();
    redo_.Clear();
    undo_.Grow();
}

// The undone steps' copies are private to the history (an undone change
// holds the object's content as it was before the undo), so a new step may
// write over them before the steps are dropped.
void CUndoHistory::TakeSpareCopies()
{
    spares_.clear();
    for (int i = 0; i < redo_.count; ++i)
        for (UndoEntry& entry : redo_.slots[static_cast<std::size_t>((redo_.start + i) % kSteps)])
            if (entry.kind == UNDO_CHANGED && entry.state)
                spares_.push_back(std::move(entry.state));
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
    step.reserve(pending_.size());
    for (UndoEntry& entry : pending_)
        step.push_back(std::move(entry));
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
    spares_.clear();
}
