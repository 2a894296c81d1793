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

class StepReplay {
public:
    // `inverse` may be `step` itself when the step holds changes only: each
    // entry is then written over by its inverse as soon as it is replayed.
    StepReplay(CShapeList& document, Step& step, Step& inverse, ReplayTables& tables)
        : document_(document), givesBack_(step.givesBack), adds_(step.Adds()), owned_(step.owned),
          step_(step.entries), inverse_(inverse), inPlace_(&inverse == &step),
          index_(Prepared(tables.index, document, step)),
          byId_(document, step_.size(), index_, step.ChangesOnly()), chain_(tables.chain)
    {
        inverse_.entries.reserve(step_.size());
        inverse_.Restart();
        for (std::size_t i = 0; givesBack_ && i < step_.size(); ++i) {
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
        followersAhead_ = givesBack_ || !byId_.Indexed();
        if (followersAhead_ && adds_)
            TakeFollowers();
        for (UndoEntry& entry : step_) {
            if (entry.kind == UNDO_DELETED)
                RebuildFrom(entry);
            else
                ApplyTo(entry);
        }
        inverse_.Finish(written_);
    }

    // How many of the step's entries may still hold a copy (more than none
    // when the count went wrong, so the step is cleared).
    std::size_t Owned() const { return taken_ <= owned_ ? owned_ - taken_ : 1; }

private:
    static StepIndex& Prepared(StepIndex& index, const CShapeList& document, const Step& step)
    {
        // Places for the objects read from the document and for every id
        // looked up (an entry's own and its follower), so a hashed index
        // never grows while a place is held.
        const std::size_t size = step.entries.size();
        const std::size_t documentPlaces = size > kIndexAbove ? document.GetCount() : 0;
        const bool none = step.low > step.high;
        index.Reset(none ? 0 : step.low, none ? -1 : step.high, size, documentPlaces + 2 * size);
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
        ++taken_;
        const POSITION before = entry.nextId != 0 ? byId_.Find(entry.nextId) : nullptr;
        const POSITION at = before != nullptr ? document_.InsertBefore(before, shape) : document_.AddTail(shape);
        byId_.Added(shape->GetId(), at);
        inverse_.Put(written_++, AddedEntry(*shape));
    }

    void ApplyTo(UndoEntry& entry)
    {
        const POSITION at = byId_.Find(entry.id);
        if (at == nullptr) {
            inverse_.Put(written_++, UndoEntry{}); // the object is gone: an empty entry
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
            // An exchange makes the recorded copy one of the object as it
            // was; in place, it stays in its entry.
            const bool exchanged = ExchangeShapeContent(*shape, *entry.state);
            if (!exchanged) {
                now.state = CopyShapeState(*shape);
                RestoreShapeContent(*shape, *entry.state);
            } else if (!inPlace_) {
                now.state = std::move(entry.state);
                ++taken_;
            }
            if (shape->SetColor(entry.color) != 0)
                RefreshLayerList();
            if (exchanged && inPlace_) {
                inverse_.Keep(written_++, now);
                return;
            }
        } else if (entry.kind == UNDO_ADDED) {
            now.kind = UNDO_DELETED;
            now.nextId = FollowerOf(entry, at);
            KeepFollowerOfPrevious(at, now.id);
            byId_.Removed(now.id);
            LeaveParent(*shape);
            document_.RemoveAt(at);
            now.state.reset(shape); // taken out of the drawing as it is
        }
        inverse_.Put(written_++, std::move(now));
    }

    CShapeList& document_;
    const bool givesBack_;    // of the step as it was before the replay
    const bool adds_;
    const std::size_t owned_;
    std::vector<UndoEntry>& step_;
    Step& inverse_;
    const bool inPlace_;
    std::size_t written_ = 0; // entries of the inverse so far
    std::size_t taken_ = 0;   // copies taken out of the step's entries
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
    // Entries that hold no copy need no clearing: the inverse is written
    // over those of its slot, and the replayed step's stay to be written
    // over in turn.
    Step& inverse = to.Next();
    inverse.Drop();
    Step& step = from.Newest();
    if (step.ChangesOnly()) {
        // Written over in place, so the replay goes through one step's
        // memory; the slots then change places.
        StepReplay(*g_ShapeList, step, step, *tables_).Run();
        std::swap(step, inverse);
    } else {
        StepReplay replay(*g_ShapeList, step, inverse, *tables_);
        replay.Run();
        step.owned = replay.Owned();
        step.Drop();
    }
    --from.count;
    to.Grow();
    SetActiveDocumentModified(1);
}
