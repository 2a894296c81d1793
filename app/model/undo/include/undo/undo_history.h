// CUndoHistory: the last 20 editing steps of the drawing and the steps that
// were undone. A step is the list of entries of the objects it added (kind
// 0, recorded after adding), deleted (kind 1) or changed (kind 2, recorded
// before the change). Undo and Redo replay the newest step of one ring into
// the other on the document's list (g_ShapeList), which the caller has
// emptied the selection of.
#pragma once

#include "shape/shape_list.h"
#include "undo/undo_entry.h"

#include <array>
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct ReplayTables;

class CUndoHistory {
public:
    static constexpr int kSteps = 20;

    // A step's entries, with what a replay needs to know of them before it
    // starts, so that it takes no pass of its own.
    struct Step {
        std::vector<UndoEntry> entries;
        // The ids a replay looks up (every entry's own, and the follower of
        // each deleted object it gives back) lie in [low, high]; low is above
        // high when there are none.
        int low = INT_MAX;
        int high = INT_MIN;
        bool givesBack = false; // a deleted entry holds its object
        unsigned kinds = 0;     // bit k set by an entry of kind k (bit 7 by any kind above)

        bool Adds() const { return (kinds & 1u << UNDO_ADDED) != 0; }
        // Every entry is of a change, so a replay may write each entry's
        // inverse over it.
        bool ChangesOnly() const { return (kinds & ~(1u << UNDO_CHANGED)) == 0; }
        // At least the number of entries that hold a copy: with none, the
        // entries need no clearing and are written over by the next step.
        std::size_t owned = 0;

        // Writes `entry` at index n (at most the size), over what was there.
        void Put(std::size_t n, UndoEntry&& entry)
        {
            Note(entry);
            if (n == entries.size())
                entries.push_back(std::move(entry));
            else
                entries[n] = std::move(entry);
        }
        // Writes the values of `values` but its copy over entry n (below the
        // size), which keeps the copy it holds; values already equal are left
        // unwritten, so an entry written over with itself stays clean.
        void Keep(std::size_t n, const UndoEntry& values)
        {
            UndoEntry& entry = entries[n];
            Update(entry.kind, values.kind);
            Update(entry.id, values.id);
            Update(entry.color, values.color);
            Update(entry.arrayGroup, values.arrayGroup);
            Update(entry.arrayColumn, values.arrayColumn);
            Update(entry.arrayRow, values.arrayRow);
            Update(entry.nextId, values.nextId);
            Note(entry);
        }
        // Ends a write of n entries from the start.
        void Finish(std::size_t n) { entries.resize(n); }
        // Forgets what was written, for a write from the start; the entries
        // stay to be written over.
        void Restart();
        // Frees the copies the entries hold, and Restart.
        void Drop();

    private:
        void Note(const UndoEntry& entry)
        {
            Take(entry.id);
            if (entry.kind == UNDO_DELETED && entry.state) {
                givesBack = true;
                if (entry.nextId != 0)
                    Take(entry.nextId);
            }
            const auto kind = static_cast<unsigned>(entry.kind);
            kinds |= kind < 8 ? 1u << kind : 0x80u;
            owned += entry.state ? 1 : 0;
        }
        template <typename T>
        static void Update(T& value, T wanted)
        {
            if (value != wanted)
                value = wanted;
        }
        void Take(int id)
        {
            low = id < low ? id : low;
            high = id > high ? id : high;
        }
    };

    CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;
    virtual ~CUndoHistory();

    // One object, or every object of the list in order, as one step; marks
    // the document modified and clears the user origin. Nothing for a null
    // shape or an empty list.
    void RecordShape(CShape* shape, int kind);
    void RecordList(const CShapeList* list, int kind);
    // RecordList that marks the document modified but leaves the user
    // origin set (edits of the cut route, which do not move the drawing).
    void RecordListKeepOrigin(const CShapeList* list, int kind);
    // Collects entries for one step; CommitPending stores them. Neither marks
    // the document. Null for a null shape.
    UndoEntry* AddPending(CShape* shape, int kind);
    void CommitPending();

    // A join of outlines as one step: BeginJoin with the list before the
    // join, EndJoin with the shapes the join absorbed. The history takes the
    // absorbed shapes over, and undoing the step puts them back where they
    // were in `list`.
    void BeginJoin(const CShapeList& list);
    void EndJoin(CShapeList& absorbed);

    // Both mark the document modified.
    void Undo();
    void Redo();
    bool CanUndo() const { return undo_.count > 0; }
    bool CanRedo() const { return redo_.count > 0; }
    int UndoCount() const { return undo_.count; }
    int RedoCount() const { return redo_.count; }
    std::size_t PendingCount() const { return pending_.size(); }

    // Frees every step and the pending entries (New, Open and the
    // document's destruction).
    void Clear();

    // Redraws the active view after recording cleared the user origin.
    void SetViewRedraw(std::function<void()> redraw) { redrawView_ = std::move(redraw); }
    // Told after recording has cleared the user origin (the head-position
    // dialog shows it again).
    void SetOriginCleared(std::function<void()> listener) { originCleared_ = std::move(listener); }

private:
    struct Ring {
        std::array<Step, kSteps> slots;
        int start = 0;
        int count = 0;

        Step& Next() { return slots[static_cast<std::size_t>((start + count) % kSteps)]; }
        Step& Newest() { return slots[static_cast<std::size_t>((start + count - 1) % kSteps)]; }
        void Grow();
        void DropOldestIfFull(); // Next() stays the same slot
        void Clear();
    };

    void Store(Step step);
    void MarkRecorded();
    void StoreList(const CShapeList& list, int kind);
    void Replay(Ring& from, Ring& to);

    std::deque<UndoEntry> pending_; // stable addresses for AddPending
    Ring undo_;
    Ring redo_;
    std::unique_ptr<ReplayTables> tables_; // made by the first replay, kept for the next
    std::function<void()> redrawView_;
    std::function<void()> originCleared_;
};

// The program's one history.
extern CUndoHistory g_UndoHistory;
