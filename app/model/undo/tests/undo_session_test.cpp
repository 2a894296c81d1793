// A scripted session of edits, undos, redos and clears; run under the
// sanitizer build it shows no leak, no double free and no dangling member.
#include "undo_fixture.h"

#include <random>
#include <set>

namespace {

using UndoSessionTest = UndoTest;

TEST_F(UndoSessionTest, ScriptedSessionKeepsTheDrawingConsistent)
{
    for (const unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        auto nth = [&](std::size_t i) {
            POSITION p = document.GetHeadPosition();
            while (i-- > 0)
                CShapeList::GetNext(p);
            return CShapeList::GetAt(p);
        };
        for (int step = 0; step < 400; ++step) {
            const std::size_t op = pick(10);
            if (op < 3 || document.IsEmpty()) { // create
                history.RecordShape(AddRect(float(pick(100)), float(pick(100)), 5, 5, 0xFF << (8 * pick(3))),
                                    UNDO_ADDED);
            } else if (op == 3) { // delete the selection
                selection.Select(nth(pick(document.GetCount())));
                selection.Select(nth(pick(document.GetCount())));
                history.RecordList(&selection.GetChildren(), UNDO_DELETED);
                std::vector<CShape*> doomed(selection.GetChildren().begin(), selection.GetChildren().end());
                selection.RemoveAllChildren();
                for (CShape* shape : doomed) {
                    document.Remove(shape);
                    delete shape;
                }
            } else if (op == 4) { // move and group the selection
                selection.SelectList(&document);
                history.RecordList(&selection.GetChildren(), UNDO_CHANGED);
                selection.Offset(1, 1);
                selection.Group();
                selection.RemoveAllChildren();
            } else if (op < 7) {
                selection.Select(nth(pick(document.GetCount()))); // the view empties it first
                selection.RemoveAllChildren();
                history.Undo();
            } else if (op < 9) {
                history.Redo();
            } else if (pick(4) == 0) { // New
                selection.RemoveAllChildren();
                document.DeleteAll();
                history.Clear();
                g_NextShapeId = 1;
            }
            std::set<int> ids;
            for (const CShape* shape : document) {
                EXPECT_TRUE(ids.insert(shape->GetId()).second) << "seed " << seed << " step " << step;
                EXPECT_GE(shape->GetLayerIndex(), 0) << "seed " << seed << " step " << step;
            }
            ASSERT_LE(history.UndoCount() + history.RedoCount(), CUndoHistory::kSteps);
        }
        history.Clear();
        document.DeleteAll();
    }
}

// Undo called while a shape it removes is still selected: the selection
// lets go of it instead of keeping a pointer to a freed shape.
TEST_F(UndoSessionTest, UndoTakesARemovedShapeOutOfTheSelection)
{
    CShape* shape = AddRect(0, 0, 1, 1);
    history.RecordShape(shape, UNDO_ADDED);
    selection.Select(shape);
    history.Undo();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_TRUE(document.IsEmpty());
    history.Clear();
}

} // namespace
