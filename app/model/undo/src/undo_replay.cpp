// Replaying a step on the document's list, writing its inverse.
#include "document_lookup_p.h"
#include "groups/composite_shape.h"
#include "services/document_hooks.h"
#include "undo/undo_history.h"

#include <vector>

namespace {

using Step = CUndoHistory::Step;

UndoEntry AddedEntry(const CShape& shape)
{
    UndoEntry entry;
    entry.kind = UNDO_ADDED;
    entry.id = shape.GetId();
    entry.arrayGroup = shape.GetArrayGroup();
    entry.arrayColumn = shape.GetArrayColumn();
    entry.arrayRow = shape.GetArrayRow();
    return entry;
}

// The caller empties the selection first; an object still held by one is
// taken out of it before it leaves the drawing, so nothing points to it.
void LeaveParent(CShape& shape)
{
    if (auto* parent = dynamic_cast<CCompositeShape*>(shape.GetParent()))
        parent->GetChildren().Remove(&shape);
}

class StepReplay {
public:
    StepReplay(CShapeList& document, Step& step, Step& inverse)
        : document_(document), step_(step), inverse_(inverse), byId_(document, step.size(), Returning(step)),
          waiting_(Returning(step))
    {
        inverse_.reserve(step_.size());
        for (UndoEntry& entry : step_)
            if (entry.kind == UNDO_DELETED && entry.state)
                waiting_.insert(entry.id, &entry);
    }

    void Run()
    {
        for (UndoEntry& entry : step_) {
            if (entry.kind == UNDO_DELETED)
                RebuildFrom(entry);
            else
                ApplyTo(entry);
        }
    }

private:
    // How many deleted objects the step gives back.
    static std::size_t Returning(const Step& step)
    {
        std::size_t n = 0;
        for (const UndoEntry& entry : step)
            n += entry.kind == UNDO_DELETED && entry.state ? 1 : 0;
        return n;
    }

    // A deleted object goes back before the object that followed it. When
    // that one is waiting in this step too, it goes back first.
    void RebuildFrom(UndoEntry& entry)
    {
        UndoEntry* const* found = waiting_.find(entry.id);
        if (found == nullptr || *found != &entry)
            return; // already back, or a second entry of the same object
        std::vector<UndoEntry*> chain{&entry};
        waiting_.erase(entry.id);
        for (UndoEntry* const* next = waiting_.find(entry.nextId); next != nullptr;
             next = waiting_.find(chain.back()->nextId)) {
            chain.push_back(*next);
            waiting_.erase(chain.back()->id);
        }
        for (auto e = chain.rbegin(); e != chain.rend(); ++e)
            Rebuild(**e);
    }

    void Rebuild(UndoEntry& entry)
    {
        CShape* shape = entry.state.release();
        const POSITION before = entry.nextId != 0 ? byId_.Find(entry.nextId) : nullptr;
        const POSITION at = before != nullptr ? document_.InsertBefore(before, shape) : document_.AddTail(shape);
        byId_.Added(shape->GetId(), at);
        inverse_.push_back(AddedEntry(*shape));
    }

    void ApplyTo(UndoEntry& entry)
    {
        const POSITION at = byId_.Find(entry.id);
        if (at == nullptr) {
            inverse_.emplace_back(); // the object is gone: an empty entry
            return;
        }
        CShape* shape = CShapeList::GetAt(at);
        UndoEntry now;
        now.id = shape->GetId();
        now.color = shape->GetColor();
        now.arrayGroup = shape->GetArrayGroup();
        now.arrayColumn = shape->GetArrayColumn();
        now.arrayRow = shape->GetArrayRow();
        if (entry.kind == UNDO_CHANGED && entry.state) {
            now.kind = UNDO_CHANGED;
            now.state = CopyShapeState(*shape);
            RestoreShapeContent(*shape, *entry.state);
            if (shape->SetColor(entry.color) != 0)
                RefreshLayerList();
        } else if (entry.kind == UNDO_ADDED) {
            now.kind = UNDO_DELETED;
            now.nextId = NextIdAfter(at);
            byId_.Removed(now.id);
            LeaveParent(*shape);
            document_.RemoveAt(at);
            now.state.reset(shape); // taken out of the drawing as it is
        }
        inverse_.push_back(std::move(now));
    }

    CShapeList& document_;
    Step& step_;
    Step& inverse_;
    DocumentById byId_;
    IdTable<UndoEntry*> waiting_;
};

} // namespace

void CUndoHistory::Replay(Ring& from, Ring& to)
{
    if (from.count == 0 || g_ShapeList == nullptr)
        return;
    Step& inverse = to.Next();
    inverse.clear();
    Step& step = from.Newest();
    StepReplay(*g_ShapeList, step, inverse).Run();
    step.clear();
    --from.count;
    to.Grow();
    SetActiveDocumentModified(1);
}
