// The two rings: how many steps can be undone and redone after a script of
// records, undos and redos; the 21st step drops the oldest; what marks the
// document.
#include "undo_fixture.h"

#include <string>

namespace {

using UndoRingsTest = UndoTest;

struct Op {
    char what; // 'r' record and make a change, 'u' undo, 'd' redo
    int times;
};

struct RingCase {
    std::vector<Op> script;
    int undoCount;
    int redoCount;
};

TEST_F(UndoRingsTest, ScriptsLeaveTheExpectedStepCounts)
{
    const RingCase cases[] = {
        {{{'r', 21}}, 20, 0},
        {{{'r', 25}, {'u', 20}}, 0, 20},
        {{{'r', 3}, {'u', 2}, {'r', 1}}, 2, 0},
        {{{'r', 20}, {'u', 20}, {'d', 20}}, 20, 0},
        {{{'r', 5}, {'u', 7}}, 0, 5},
        {{{'r', 5}, {'u', 2}, {'d', 3}}, 5, 0},
        {{{'r', 22}, {'u', 3}, {'d', 1}, {'u', 10}}, 8, 12},
    };
    CShape* shape = AddRect(0, 0, 10, 10);
    for (const RingCase& c : cases) {
        history.Clear();
        std::string text;
        for (const Op& op : c.script) {
            text += std::to_string(op.times) + op.what + " ";
            for (int i = 0; i < op.times; ++i) {
                if (op.what == 'r') {
                    history.RecordShape(shape, UNDO_CHANGED);
                    shape->Offset(1, 0);
                } else if (op.what == 'u') {
                    history.Undo();
                } else {
                    history.Redo();
                }
            }
        }
        EXPECT_EQ(history.UndoCount(), c.undoCount) << text;
        EXPECT_EQ(history.RedoCount(), c.redoCount) << text;
        EXPECT_EQ(history.CanUndo(), c.undoCount > 0) << text;
        EXPECT_EQ(history.CanRedo(), c.redoCount > 0) << text;
    }
}

TEST_F(UndoRingsTest, TwentyFirstStepDropsTheOldest)
{
    CShape* shape = AddRect(0, 0, 10, 10);
    for (int i = 0; i < 21; ++i) {
        history.RecordShape(shape, UNDO_CHANGED);
        shape->Offset(1, 0);
    }
    for (int i = 0; i < 21; ++i)
        history.Undo();
    EXPECT_FLOAT_EQ(shape->GetBoundsF().x, 1.0f) << "the first move can no longer be undone";
    for (int i = 0; i < 20; ++i)
        history.Redo();
    EXPECT_FLOAT_EQ(shape->GetBoundsF().x, 21.0f);
}

TEST_F(UndoRingsTest, RecordingMarksTheDocumentAndClearsTheUserOrigin)
{
    int redraws = 0;
    history.SetViewRedraw([&] { ++redraws; });
    CShapeList empty;
    history.RecordList(&empty, UNDO_ADDED);
    history.RecordShape(nullptr, UNDO_ADDED);
    EXPECT_EQ(active.marks, 0);
    EXPECT_FALSE(history.CanUndo());

    g_UserOrigin.UserOriginSet = 1;
    history.RecordShape(AddRect(0, 0, 1, 1), UNDO_ADDED);
    EXPECT_EQ(active.marks, 1);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
    EXPECT_EQ(redraws, 1);

    history.AddPending(document.GetHead(), UNDO_CHANGED);
    history.CommitPending();
    EXPECT_EQ(active.marks, 1) << "the pending list marks nothing";
}

// Undo and Redo change the document, so each marks a saved document modified.
TEST_F(UndoRingsTest, UndoAndRedoMarkTheDocumentModified)
{
    history.RecordShape(AddRect(0, 0, 1, 1), UNDO_ADDED);
    active.marks = 0;
    history.Undo();
    EXPECT_EQ(active.marks, 1);
    history.Redo();
    EXPECT_EQ(active.marks, 2);
}

// Clear drops the pending entries too: a later commit must not apply them to
// a new drawing whose ids restart at 1.
TEST_F(UndoRingsTest, ClearDropsThePendingEntries)
{
    CShape* old = AddRect(0, 0, 1, 1);
    ASSERT_NE(history.AddPending(old, UNDO_ADDED), nullptr);
    EXPECT_EQ(history.AddPending(nullptr, UNDO_ADDED), nullptr);
    history.Clear();
    EXPECT_EQ(history.PendingCount(), 0u);
    history.CommitPending();
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
