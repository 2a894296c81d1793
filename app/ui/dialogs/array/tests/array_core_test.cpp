/*
 * Checks the array arithmetic by itself and then the session that applies it to a real drawing.
 * The layout cases compare totals, shifts and fitted counts with figures worked out by hand. The
 * session cases go through the global shape list, selection, settings and undo history, which the
 * fixture resets around each test.
 */
#include "array_dialogs/array_layout.h"
#include "array_dialogs/array_output_session.h"

#include "document/tessel_doc.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

TEST(ArrayLayout, CentresTheBlockAndMovesTheDrawingToItsFirstCopy)
{
    struct Case {
        const char* what;
        ArrayLayoutInput in;
        double totalWidth, totalHeight;
        bool moves;
        float dx, dy;
    };
    // The drawing spans x 10 to 110 and y -60 to -10, so a wrong edge in the shift shows up as an
    // error of 100 or 50.
    const RectF b{10, -60, 100, 50};
    // First case: the width is 110 * 2 + 100 = 320, its left edge 450 - 160 = 290, and dx 290 - 10
    // = 280. In y the high edge is -300 + 52.5 = -247.5, and dy -247.5 + 10 = -237.5.
    const Case cases[] = {
        {"3 x 2 on 900 x 600", {b, 3, 2, 10, 5, 900, 600}, 320, 105, true, 280.0f, -237.5f},
        {"one copy each way", {b, 1, 1, 10, 5, 900, 600}, 100, 50, false, 0.0f, 0.0f},
        // Offsets more negative than the drawing: right and low-y edges.
        {"offsets below -w and -h", {b, 3, 2, -150, -60, 900, 600}, 200, 60, true, 440.0f, -270.0f},
        {"rows only", {b, 1, 3, 0, 0, 900, 600}, 100, 150, true, 390.0f, -215.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrayLayout out = ApplyArrayLayout(c.in);
        EXPECT_DOUBLE_EQ(out.totalWidth, c.totalWidth);
        EXPECT_DOUBLE_EQ(out.totalHeight, c.totalHeight);
        EXPECT_EQ(out.moves, c.moves);
        EXPECT_FLOAT_EQ(out.dx, c.dx);
        EXPECT_FLOAT_EQ(out.dy, c.dy);
    }
}

TEST(ArrayLayout, AutoConverCountsWhatFitsOntoTheMaterial)
{
    struct Case {
        double material, offset;
        std::optional<int> count;
    };
    // With a pitch of 110, 650 leaves exactly five pitches after the first copy and gives 6, while
    // 649.99 falls just short and gives 5. A material no larger than the drawing gives no count.
    const Case cases[] = {
        {600, 10, 5}, {650, 10, 6}, {649.99, 10, 5}, {100, 10, std::nullopt},
        {600, -100, std::nullopt}, // pitch 0
        {1e9, 0, kMaxArrayCount},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitArrayCount(c.material, 100, c.offset), c.count) << c.material << " " << c.offset;
        // Ties the two functions together: 5 fitted copies take 110 * 4 + 100 = 540, which is
        // within the 600.
        if (c.count == 5) {
            EXPECT_DOUBLE_EQ(ArrayTotalSize(*c.count, c.offset, 100), 540.0);
        }
    }
}

class ArrayOutputSessionTest : public ::testing::Test {
protected:
    ArrayOutputSessionTest()
    {
        ResetAllSettingsToDefaults();
        g_UndoHistory.Clear();
    }
    ~ArrayOutputSessionTest() override
    {
        // The selection is emptied before the shapes it may refer to are deleted.
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        g_UndoHistory.Clear();
    }
    CShape* AddRectangle(RectF r)
    {
        qm::Path path;
        path.AddRectangle(r);
        auto* shape = new CShape(path);
        g_ShapeList->AddTail(shape);
        return shape;
    }
    // The session takes the bounds as it is built, so a test has to add its shapes before calling
    // this.
    ArrayOutputSession Session()
    {
        return ArrayOutputSession(*g_ShapeList, *g_Selection, g_UndoHistory, g_ArrayParam,
                                  g_SoftConfig.IfShowArrayBound, 900, 600);
    }
    CTesselDoc doc;
};

TEST_F(ArrayOutputSessionTest, MovesOnceRecordedAndOneUndoRestores)
{
    CShape* shape = AddRectangle({10, -60, 100, 50});
    g_Selection->Select(shape);
    // Cleared after the shape is added, so that a modified flag seen later comes from Apply.
    doc.SetModifiedFlag(false);
    ArrayOutputSession session = Session();
    EXPECT_TRUE(session.Apply({3, 2, 10, 5, 1}));
    EXPECT_TRUE(g_Selection->IsEmpty());
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (RectF{290, -297.5f, 100, 50}));
    EXPECT_EQ(session.Bounds(), g_ShapeList->GetBoundsF());
    EXPECT_EQ(g_ArrayParam.ArrayOffsetX, 10);
    EXPECT_EQ(g_ArrayParam.ArrayOffsetY, 5);
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 3);
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 2);
    EXPECT_EQ(g_SoftConfig.IfShowArrayBound, 1);
    EXPECT_TRUE(doc.IsModified());
    // A second change moves again by arithmetic and records nothing more.
    EXPECT_TRUE(session.Apply({2, 2, 10, 5, 1}));
    // Two columns make the block 210 wide, so its left edge goes from 290 to 345; the height and
    // dy stay as they were.
    EXPECT_EQ(g_ShapeList->GetBoundsF(), session.Bounds());
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    // One undo takes back both moves, as the list was recorded only ahead of the first.
    g_UndoHistory.Undo();
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (RectF{10, -60, 100, 50}));
}

TEST_F(ArrayOutputSessionTest, OneCopyStoresTheValuesWithoutMovingAndAnEmptyDrawingNothing)
{
    {
        ArrayOutputSession session = Session();
        // Counts that would move a drawing are used, so the false result and the untouched
        // settings come from the empty list alone.
        EXPECT_FALSE(session.Apply({3, 2, 10, 5, 1}));
        EXPECT_EQ(g_ArrayParam.ArrayNumX, 1);
        EXPECT_EQ(g_SoftConfig.IfShowArrayBound, 0);
    }
    AddRectangle({10, -60, 100, 50});
    ArrayOutputSession session = Session();
    EXPECT_FALSE(session.Apply({1, 1, 7, 8, 1}));
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (RectF{10, -60, 100, 50}));
    EXPECT_EQ(g_ArrayParam.ArrayOffsetX, 7);
    EXPECT_EQ(g_SoftConfig.IfShowArrayBound, 1);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

} // namespace
} // namespace qm
