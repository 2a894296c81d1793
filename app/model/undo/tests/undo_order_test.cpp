// The drawing's order through repeated replays: objects a step takes out
// and gives back return to their places however often it is undone and
// redone, whichever way the step was recorded.
#include "undo_fixture.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <string>

namespace {

struct OrderCase;

class UndoOrderTest : public UndoTest {
protected:
    // Records the step of `c` of one kind on a fresh drawing, does what
    // the step records, then replays it twice each way.
    void RecordAndReplay(int kind, const OrderCase& c);

    // Undo, Redo, Undo and Redo, the drawing's ids checked after each: the
    // order as replayed after an undo, as recorded after a redo.
    void ExpectThroughReplays(const std::vector<int>& replayed, const std::vector<int>& recorded)
    {
        const char* steps[] = {"undo", "redo", "second undo", "second redo"};
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0)
                history.Undo();
            else
                history.Redo();
            EXPECT_EQ(Ids(), i % 2 == 0 ? replayed : recorded) << "after the " << steps[i];
        }
    }
};

struct OrderCase {
    const char* what;
    int count;             // objects 1..count in the drawing, in order
    std::vector<int> ids;  // the step's objects, in the order recorded
};

std::vector<int> Sequence(int count)
{
    std::vector<int> ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

std::vector<int> Without(std::vector<int> all, const std::vector<int>& gone)
{
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](int id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); }),
              all.end());
    return all;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Reversed(std::vector<int> ids)
{
    std::reverse(ids.begin(), ids.end());
    return ids;
}

const char* KindName(int kind)
{
    return kind == UNDO_DELETED ? "deleted" : kind == UNDO_ADDED ? "added" : "changed";
}

void UndoOrderTest::RecordAndReplay(int kind, const OrderCase& c)
{
    for (int i = 0; i < c.count; ++i)
        AddRect(float(2 * i), 0, 1, 1);
    std::vector<CShape*> all(document.begin(), document.end());
    CShapeList step;
    for (int id : c.ids)
        step.AddTail(all[static_cast<std::size_t>(id - 1)]);
    history.RecordList(&step, kind);
    if (kind == UNDO_DELETED) {
        for (CShape* shape : step) {
            document.Remove(shape);
            delete shape;
        }
    } else if (kind == UNDO_CHANGED) {
        for (CShape* shape : step)
            shape->Offset(0, 5);
    }
    step.RemoveAll();

    const std::vector<int> full = Sequence(c.count);
    const std::vector<int> reduced = kind == UNDO_CHANGED ? full : Without(full, c.ids);
    const std::vector<int>& recorded = kind == UNDO_ADDED ? full : reduced;
    const std::vector<int>& replayed = kind == UNDO_ADDED ? reduced : full;
    ASSERT_EQ(Ids(), recorded);
    ExpectThroughReplays(replayed, recorded);
    history.Clear();
    document.DeleteAll();
    g_NextShapeId = 1;
}

TEST_F(UndoOrderTest, RunsComeBackInOrderThroughRepeatedUndoAndRedo)
{
    const OrderCase cases[] = {
        {"run in the middle", 10, {4, 5, 6}},
        {"run in the middle, recorded backwards", 10, {6, 5, 4}},
        {"run at the head", 10, {1, 2, 3}},
        {"run at the tail", 10, {8, 9, 10}},
        {"two separate runs", 10, {2, 3, 7, 8}},
        {"single object", 10, {5}},
        {"every object", 10, Sequence(10)},
        {"runs of a step that indexes the drawing", 30, Join(Join({1, 2}, Range(10, 20)), {29, 30})},
        {"same, recorded backwards", 30, Reversed(Join(Join({1, 2}, Range(10, 20)), {29, 30}))},
    };
    for (const int kind : {UNDO_DELETED, UNDO_ADDED, UNDO_CHANGED}) {
        for (const OrderCase& c : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.what);
            RecordAndReplay(kind, c);
        }
    }
}

// Steps over random objects of the drawing in a random order, some with
// an id twice, each kind replayed back and forth.
TEST_F(UndoOrderTest, RandomStepsComeBackInOrderThroughRepeatedUndoAndRedo)
{
    const unsigned seed = 2311;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 30; ++round) {
        OrderCase c{"random", 40, {}};
        std::vector<int> ids = Sequence(c.count);
        std::shuffle(ids.begin(), ids.end(), random);
        ids.resize(random() % 30 + 1);
        if (round % 3 == 0)
            std::sort(ids.begin(), ids.end());
        for (const int kind : {UNDO_DELETED, UNDO_ADDED, UNDO_CHANGED}) {
            SCOPED_TRACE(std::string(KindName(kind)) + " round " + std::to_string(round));
            c.ids = ids;
            if (kind != UNDO_DELETED && round % 2 == 1)
                c.ids.push_back(ids[random() % ids.size()]); // the same object twice
            RecordAndReplay(kind, c);
        }
    }
}

// An object replaced at its place in one step (the old one deleted, the new
// one added where it stood): each replay puts the other back at that place.
TEST_F(UndoOrderTest, ReplacementComesBackAtItsPlaceThroughRepeatedUndoAndRedo)
{
    for (int i = 0; i < 10; ++i)
        AddRect(float(2 * i), 0, 1, 1);
    CShape* old = *std::next(document.begin(), 4);
    history.AddPending(old, UNDO_DELETED);
    const POSITION at = document.Find(old);
    CShape* fresh = new CShape(old->GetPath());
    fresh->StoreLayerColor(0x0000FF);
    document.InsertAfter(at, fresh);
    document.RemoveAt(at);
    delete old;
    history.AddPending(fresh, UNDO_ADDED);
    history.CommitPending();

    const std::vector<int> original = Sequence(10);
    std::vector<int> replaced = original;
    replaced[4] = fresh->GetId();
    ASSERT_EQ(Ids(), replaced);
    ExpectThroughReplays(original, replaced);
}

} // namespace
