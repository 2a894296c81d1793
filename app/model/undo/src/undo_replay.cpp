// Replaying a step on the document's list, writing its inverse.
#include "document_lookup_p.h"
#include "groups/composite_shape.h"
#include "services/document_hooks.h"
#include "undo/undo_history.h"

#include <cstdint>
#include <utility>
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

// The ids a step looks up: every entry's own, and the follower of each
// deleted object it gives back; and whether it gives any back.
struct StepIds {
    int low = 0;
    int high = -1;
    bool givesBack = false;
};

StepIds IdsOf(const Step& step)
{
    StepIds ids;
    if (step.empty())
        return ids;
    ids.low = ids.high = step.front().id;
    auto take = [&](int id) {
        ids.low = id < ids.low ? id : ids.low;
        ids.high = id > ids.high ? id : ids.high;
    };
    for (const UndoEntry& entry : step) {
        take(entry.id);
        if (entry.kind == UNDO_DELETED && entry.state) {
            ids.givesBack = true;
            if (entry.nextId != 0)
                take(entry.nextId);
        }
    }
    return ids;
}

class StepReplay {
public:
    StepReplay(CShapeList& document, Step& step, Step& inverse, ReplayTables& tables)
        : document_(document), step_(step), inverse_(inverse), ids_(IdsOf(step)),
          index_(Prepared(tables.index, document, step, ids_)), byId_(document, step.size(), index_),
          chain_(tables.chain)
    {
        inverse_.reserve(step_.size());
        for (std::size_t i = 0; ids_.givesBack && i < step_.size(); ++i) {
            const UndoEntry& entry = step_[i];
            if (entry.kind == UNDO_DELETED && entry.state) {
                IdPlace* place = index_.Place(entry.id);
                if (place->waiting == 0)
                    place->waiting = static_cast<std::uint32_t>(i + 1); // the first entry of an object
            }
        }
    }

    void Run()
    {
        // A step that only takes objects out of an indexed list finds each
        // follower as it goes, in the same pass over the objects.
        followersAhead_ = ids_.givesBack || !byId_.Indexed();
        if (followersAhead_)
            TakeFollowers();
        for (UndoEntry& entry : step_) {
            if (entry.kind == UNDO_DELETED)
                RebuildFrom(entry);
            else
                ApplyTo(entry);
        }
    }

private:
    static StepIndex& Prepared(StepIndex& index, const CShapeList& document, const Step& step, const StepIds& ids)
    {
        // Places for the objects read from the document and for every id
        // looked up (an entry's own and its follower), so a hashed index
        // never grows while a place is held.
        const std::size_t documentPlaces = step.size() > kIndexAbove ? document.GetCount() : 0;
        index.Reset(ids.low, ids.high, step.size(), documentPlaces + 2 * step.size());
        return index;
    }

    // Each object the step takes out goes back, on the inverse replay,
    // before the object that follows it in the drawing as it stands now:
    // taken once the step's earlier objects were out, a run's followers
    // would all name the object after the run.
    void TakeFollowers()
    {
        for (UndoEntry& entry : step_)
            if (entry.kind == UNDO_ADDED) {
                const POSITION at = byId_.Find(entry.id);
                entry.nextId = at != nullptr ? NextIdAfter(at) : 0;
            }
    }

    // The waiting entry of id, taken out of the wait, as 1 + its index; 0
    // when none waits.
    std::uint32_t TakeWaiting(int id)
    {
        IdPlace* place = index_.Find(id);
        if (place == nullptr)
            return 0;
        return std::exchange(place->waiting, 0);
    }

    // A deleted object goes back before the object that followed it. When
    // that one is waiting in this step too, it goes back first.
    void RebuildFrom(const UndoEntry& entry)
    {
        const IdPlace* place = index_.Find(entry.id);
        if (place == nullptr || place->waiting == 0 || &step_[place->waiting - 1] != &entry)
            return; // already back, or a second entry of the same object
        chain_.clear();
        chain_.push_back(TakeWaiting(entry.id));
        while (const std::uint32_t next = TakeWaiting(step_[chain_.back() - 1].nextId))
            chain_.push_back(next);
        for (auto e = chain_.rbegin(); e != chain_.rend(); ++e)
            Rebuild(step_[*e - 1]);
    }

    // The id of the object after the one at `at` as the list stood before
    // the step: an object the step took out earlier left its id with the
    // place of the object before it.
    int FollowerOf(const UndoEntry& entry, POSITION at) const
    {
        if (followersAhead_)
            return entry.nextId;
        const IdPlace* place = index_.Find(entry.id);
        if (place != nullptr && place->follower != IdPlace::kNoFollower)
            return place->follower;
        return NextIdAfter(at);
    }

    // Before the object at `at` leaves the list: the object before it, when
    // this is the first of its followers to leave, keeps its id.
    void KeepFollowerOfPrevious(POSITION at, int id)
    {
        if (followersAhead_)
            return;
        POSITION before = at;
        CShapeList::GetPrev(before);
        if (before == nullptr)
            return;
        IdPlace* place = index_.Find(CShapeList::GetAt(before)->GetId());
        if (place != nullptr && place->at == before && place->follower == IdPlace::kNoFollower)
            place->follower = id;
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
            if (ExchangeShapeContent(*shape, *entry.state)) {
                now.state = std::move(entry.state); // the recorded copy, now of the object as it was
            } else {
                now.state = CopyShapeState(*shape);
                RestoreShapeContent(*shape, *entry.state);
            }
            if (shape->SetColor(entry.color) != 0)
                RefreshLayerList();
        } else if (entry.kind == UNDO_ADDED) {
            now.kind = UNDO_DELETED;
            now.nextId = FollowerOf(entry, at);
            KeepFollowerOfPrevious(at, now.id);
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
    const StepIds ids_;
    StepIndex& index_;
    DocumentById byId_;
    std::vector<std::uint32_t>& chain_;
    bool followersAhead_ = true;  // the followers were taken before the pass
};

} // namespace

void CUndoHistory::Replay(Ring& from, Ring& to)
{
    if (!tables_)
        tables_ = std::make_unique<ReplayTables>();
    if (from.count == 0 || g_ShapeList == nullptr)
        return;
    Step& inverse = to.Next();
    inverse.clear();
    Step& step = from.Newest();
    StepReplay(*g_ShapeList, step, inverse, *tables_).Run();
    step.clear();
    --from.count;
    to.Grow();
    SetActiveDocumentModified(1);
}
