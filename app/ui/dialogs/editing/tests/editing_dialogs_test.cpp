/*
 * Drives the five editing dialogs as a user would, by control id, and compares the field texts,
 * stored values and recorded messages with what is expected. The fixture loads a language file of
 * marked texts and resets the global settings and the remembered offset values, so that one test's
 * choices do not reach the next. The move dialog works on a fake box, while its target for the
 * real selection is tested separately with a document, shapes and undo history. Control ids are
 * written as plain numbers and must match those the dialogs use.
 */
#include "editing_dialogs/add_offset_line_dlg.h"
#include "editing_dialogs/curve_smooth_dlg.h"
#include "editing_dialogs/move_data_dlg.h"
#include "editing_dialogs/rotate_object_dlg.h"
#include "editing_dialogs/size_dlg.h"

#include "dialog_testing/dialog_driver.h"
#include "dialog_testing/expect_translated.h"
#include "document/tessel_doc.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qm::ui {
namespace {

// These keys go into the marked language file and are also looked up in the real ones. A key that
// a dialog uses but that is absent here has no marked text in the fixture's table.
const std::vector<std::string>& EditingKeys()
{
    static const std::vector<std::string> keys = {
        "MoveDataTitle", "LeftUp", "Up", "RightUp", "RightMiddle", "RightDown", "Down", "LeftDown", "LeftMiddle",
        "Center", "XYPos", "RelativeDataPos", "Apply", "RotateObjectTitle", "RoateAngle", "SizeTitle", "CurXSize",
        "CurYSize", "ChangeXSize", "ChangeYSize", "CurveSmoothTitle", "SmoothLevel", "AddOffsetLine", "IfConnected",
        "Distance", "Inner", "Outer", "Double", "Contour", "LineCorner", "Ok", "Cancel"};
    return keys;
}
// Kept apart from EditingKeys because ExpectKeysInLanguageFiles takes the two groups as separate
// arguments.
const std::vector<std::string>& EditingListKeys()
{
    static const std::vector<std::string> keys = {"SmoothLevel1", "SmoothLevel2", "SmoothLevel3", "SmoothLevel4",
                                                  "LineType", "ArcType", "NotANumber"};
    return keys;
}

// A box that moves by what it is told, counting the moves.
class FakeTarget final : public MoveTarget {
public:
    bool Empty() const override { return empty; }
    RectF Bounds() const override { return bounds; }
    void MoveBy(float dx, float dy) override
    {
        // Only the position changes, so the width and height stay comparable across moves.
        bounds.x += dx;
        bounds.y += dy;
        ++moves;
    }
    // Position, then size: the box spans x 10 to 40 and y 20 to 60, with its centre at 25, 40.
    RectF bounds{10, 20, 30, 40};
    bool empty = false;
    int moves = 0;
};

// Gives each test a fresh folder, translation table and message recorder.
class EditingDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        // A copy is extended, since the shared list itself must stay without the list keys.
        std::vector<std::string> keys = EditingKeys();
        keys.insert(keys.end(), EditingListKeys().begin(), EditingListKeys().end());
        // Marked texts look like T:SmoothLevel4, so a text that did not come from the table stands
        // out.
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
        // The remembered values outlive each dialog. Without this reset, a distance accepted in
        // one test would be the starting value of another.
        CAddOffsetLineDlg::Remembered() = {0, 1.0f, 0, 0};
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    MessageRecorder messages;
};

TEST_F(EditingDialogsTest, EveryTextIsTranslated)
{
    FakeTarget target;
    std::int32_t level = 3;
    CMoveDataDlg move(target, nullptr, &table);
    CRotateObjectDlg rotate(nullptr, &table);
    CSizeDlg size(nullptr, &table);
    CCurveSmoothDlg smooth(level, nullptr, &table);
    CAddOffsetLineDlg offset(nullptr, &table);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&move, &rotate, &size, &smooth, &offset}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // Shown first, so that the check sees the texts of an opened dialog.
        dialog->show();
        ExpectEveryTextTranslated(*dialog);
    }
    // One entry of each combo box is compared exactly, which also pins the order of the entries.
    EXPECT_EQ(smooth.Control<QComboBox>(1132)->itemText(3), QStringLiteral("T:SmoothLevel4"));
    EXPECT_EQ(offset.Control<QComboBox>(1181)->itemText(1), QStringLiteral("T:ArcType"));
}

TEST_F(EditingDialogsTest, EveryKeyHasATextInAllThreeLanguageFiles)
{
    ExpectKeysInLanguageFiles(QM_LANGUAGE_DIR, EditingKeys(), EditingListKeys());
}

TEST_F(EditingDialogsTest, MoveShowsEachAnchorWithYNegated)
{
    // Radio ids run row by row, anchor indexes clockwise.
    const struct {
        // Index 1 is the middle of the top edge: x is 10 + 30 / 2 = 25 and y 20 is shown as -20.
        // The centre comes last, at index 8, although its radio id 1154 lies in the middle of the
        // range.
        int radio;
        const char* x;
        const char* y;
    } anchors[kAnchorCount] = {{1150, "10.000", "-20.000"}, {1151, "25.000", "-20.000"}, {1152, "40.000", "-20.000"},
                               {1155, "40.000", "-40.000"}, {1158, "40.000", "-60.000"}, {1157, "25.000", "-60.000"},
                               {1156, "10.000", "-60.000"}, {1153, "10.000", "-40.000"}, {1154, "25.000", "-40.000"}};
    FakeTarget target;
    for (int index = 0; index < kAnchorCount; ++index) {
        SCOPED_TRACE(index);
        CMoveDataDlg dialog(target, nullptr, &table);
        // Set before show, so that opening has to check the matching radio button and fill in that
        // anchor's position.
        dialog.anchorIndex = index;
        dialog.show();
        DialogDriver driver(dialog);
        EXPECT_TRUE(dialog.Control<QAbstractButton>(anchors[index].radio)->isChecked());
        EXPECT_EQ(driver.Text(1022), QString::fromLatin1(anchors[index].x));
        EXPECT_EQ(driver.Text(1025), QString::fromLatin1(anchors[index].y));
    }
    CMoveDataDlg dialog(target, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    driver.Click(1150);
    // The radio click chooses the anchor, and after the click on 1000 the X field must hold its
    // position, the left edge at 10. The Apply test shows that a radio click alone leaves typed
    // text in place.
    driver.Click(1000);
    EXPECT_EQ(dialog.anchorIndex, 0);
    EXPECT_EQ(driver.Text(1022), QStringLiteral("10.000"));
}

TEST_F(EditingDialogsTest, MoveApplyPutsTheAnchorOnThePosition)
{
    FakeTarget target;
    CMoveDataDlg dialog(target, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    // No radio has been clicked yet, so the default anchor, the centre, is put on 0, 0. For a box
    // of 30 by 40 that gives a corner at -15, -20.
    driver.SetText(1022, QStringLiteral("0"));
    driver.SetText(1025, QStringLiteral("0"));
    driver.Click(1001);
    EXPECT_EQ(target.bounds, (RectF{-15, -20, 30, 40})) << "centred on the origin";
    driver.Click(1150);
    // Only Y is typed again. X still holds the 0 from before the radio click, which is why the
    // left edge is expected at 0.
    driver.SetText(1025, QStringLiteral("10"));
    driver.Click(1001);
    EXPECT_EQ(target.bounds.x, 0.0f);
    EXPECT_EQ(target.bounds.y, -10.0f) << "Y 10 is drawing y -10";
    EXPECT_EQ(target.moves, 2);
    EXPECT_EQ(dialog.anchorIndex, 0);
    driver.SetText(1022, QStringLiteral("5"));
    // Enter in a field must neither apply the position nor close the dialog, hence both the move
    // count and the visibility are checked.
    driver.PressEnter(1022);
    EXPECT_EQ(target.moves, 2) << "Enter does nothing";
    EXPECT_TRUE(driver.Visible());
    // A comma is not accepted as a decimal sign: one message appears and the box stays where it
    // is.
    driver.SetText(1022, QStringLiteral("1,5"));
    driver.Click(1001);
    EXPECT_EQ(target.moves, 2);
    EXPECT_EQ(messages.Requests().size(), 1u);
    target.empty = true;
    driver.SetText(1022, QStringLiteral("5"));
    driver.Click(1001);
    EXPECT_EQ(target.moves, 2) << "an empty selection moves nothing";
    driver.PressEscape();
    EXPECT_FALSE(driver.Visible());
}

// Uses the real selection, shape list and undo history, which are global, so the test clears the
// history at both ends and empties the lists before it returns.
TEST_F(EditingDialogsTest, MoveOfTheSelectionIsOneUndoStepPerApply)
{
    CTesselDoc doc;
    g_UndoHistory.Clear();
    qm::Path path;
    path.AddRectangle({10, 20, 30, 40});
    auto* shape = new CShape(path);
    g_ShapeList->AddTail(shape);
    g_Selection->Select(shape);
    // Cleared after the shape is added, so that IsModified below reports the moves alone.
    doc.SetModifiedFlag(false);
    std::vector<RectF> invalidated;
    // Each call records the selection's bounds at that moment, so the list shows whether the call
    // came before or after the move.
    SelectionMoveTarget target(*g_Selection, g_UndoHistory, [&] { invalidated.push_back(g_Selection->GetBoundsF()); });
    // The corner goes from 10, 20 to 15, 15 and then to 16, 16.
    target.MoveBy(5, -5);
    target.MoveBy(1, 1);
    EXPECT_EQ(shape->GetBoundsF(), (RectF{16, 16, 30, 40}));
    EXPECT_EQ(invalidated.size(), 4u) << "the area before and after each move";
    // The second entry is the area after the first move.
    EXPECT_EQ(invalidated[1], (RectF{15, 15, 30, 40}));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 2);
    EXPECT_TRUE(doc.IsModified());
    // The selection is emptied before the shape is undone and later deleted, so that it no longer
    // holds the shape.
    g_Selection->RemoveAllChildren();
    // One undo takes back the second move only, from 16, 16 to 15, 15.
    g_UndoHistory.Undo();
    EXPECT_EQ(shape->GetBoundsF(), (RectF{15, 15, 30, 40}));
    g_ShapeList->DeleteAll();
    g_UndoHistory.Clear();
}

// Typed text per control id to the value stored after OK.
TEST_F(EditingDialogsTest, RotateAndSizeStoreWhatWasTyped)
{
    {
        CRotateObjectDlg dialog(nullptr, &table);
        dialog.angle = 12.26;
        dialog.show();
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(1017), QStringLiteral("12.3"));
        // Negative and larger than 360, to show that the angle is neither limited nor wrapped.
        driver.SetText(1017, QStringLiteral("-370.5"));
        driver.PressEnter(1017);
        EXPECT_EQ(driver.Result(), QDialog::Accepted);
        EXPECT_EQ(dialog.angle, -370.5);
    }
    struct Case {
        const char* x;
        const char* y;
        bool accepted;
        double newX, newY;
    };
    // The sign is dropped, so -50 is stored as 50, and 0 is allowed. Text, a decimal comma and
    // 1e999, which is too large for a double, are refused. In the last case X is valid, yet newX
    // must keep its 1 because Y fails.
    const Case cases[] = {
        {"-50", "20", true, 50, 20}, {"12.5", "0", true, 12.5, 0},  {"abc", "20", false, 1, 2},
        {"1,5", "20", false, 1, 2},  {"30", "1e999", false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CSizeDlg dialog(nullptr, &table);
        dialog.currentX = 200;
        dialog.currentY = 100;
        dialog.newX = 1;
        dialog.newY = 2;
        dialog.show();
        // The recorder is shared by all cases, so it is emptied to count this case's messages
        // alone.
        messages.Clear();
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(1007), QStringLiteral("200.000"));
        driver.SetText(1009, QString::fromUtf8(c.x));
        driver.SetText(1010, QString::fromUtf8(c.y));
        driver.Click(1);
        EXPECT_EQ(driver.Result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(messages.Requests().size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(dialog.newX, c.newX);
        EXPECT_EQ(dialog.newY, c.newY);
        // A refused case leaves the dialog open, so it is closed here before the next one.
        dialog.reject();
    }
}

TEST_F(EditingDialogsTest, SizeProportionalButtons)
{
    CSizeDlg dialog(nullptr, &table);
    dialog.currentX = 200;
    dialog.currentY = 100;
    dialog.show();
    DialogDriver driver(dialog);
    // Y feeds X: the absolute value 50 / 100 * 200 gives 100.
    driver.SetText(1010, QStringLiteral("-50"));
    driver.Click(1011);
    EXPECT_EQ(driver.Text(1009), QStringLiteral("100.000"));
    // X feeds Y: 50 / 200 * 100 gives 25.
    driver.SetText(1009, QStringLiteral("50"));
    driver.Click(1012);
    EXPECT_EQ(driver.Text(1010), QStringLiteral("25.000"));

    CSizeDlg line(nullptr, &table);
    line.currentX = 200;
    line.currentY = 0; // a horizontal line
    line.show();
    DialogDriver lineDriver(line);
    // The X line would have to divide by the current Y of 0, so its field keeps the text exactly
    // as typed, without decimals.
    lineDriver.SetText(1009, QStringLiteral("7"));
    lineDriver.SetText(1010, QStringLiteral("5"));
    lineDriver.Click(1011);
    EXPECT_EQ(lineDriver.Text(1009), QStringLiteral("7")) << "left as it is";
    // The other direction divides by 200, which works: 7 / 200 * 0 is 0.
    lineDriver.Click(1012);
    EXPECT_EQ(lineDriver.Text(1010), QStringLiteral("0.000"));
}

// The dialog takes the level by reference, so the tests can watch the caller's variable change at
// opening and again at OK.
TEST_F(EditingDialogsTest, SmoothLevelIsHeldToOneToFour)
{
    struct Case {
        std::int32_t stored;
        int shown;       // entry at opening
        std::int32_t afterOpening;
        int chosen;      // entry chosen before OK, -1 none
        std::int32_t afterOk;
    };
    // Entries count from 0 and levels from 1. A stored 7 is shown as entry 3 and becomes 4, and a
    // stored 0 is shown as entry 0 and becomes 1. In the third case, choosing entry 2 then stores
    // 3.
    const Case cases[] = {{7, 3, 4, -1, 4}, {9, 3, 4, -1, 4}, {0, 0, 1, 2, 3}, {2, 1, 2, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::int32_t level = c.stored;
        CCurveSmoothDlg dialog(level, nullptr, &table);
        dialog.show();
        EXPECT_EQ(dialog.Control<QComboBox>(1132)->currentIndex(), c.shown);
        EXPECT_EQ(level, c.afterOpening) << "stored back at opening";
        DialogDriver driver(dialog);
        if (c.chosen >= 0)
            driver.Choose(1132, c.chosen);
        driver.Click(1);
        EXPECT_EQ(level, c.afterOk);
    }
    std::int32_t level = 7;
    CCurveSmoothDlg dialog(level, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    // Entry 0 would store 1 on OK; Escape must discard that choice but not the earlier change from
    // 7 to 4.
    driver.Choose(1132, 0);
    driver.PressEscape();
    EXPECT_EQ(level, 4) << "Escape keeps the opening's store-back only";
}

// Two dialogs are opened in turn. The second is a new object, so what it shows at opening can only
// come from the remembered values.
TEST_F(EditingDialogsTest, OffsetLineRemembersTheLastOk)
{
    {
        CAddOffsetLineDlg dialog(nullptr, &table);
        dialog.show();
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(1185), QStringLiteral("1"));
        EXPECT_TRUE(dialog.Control<QAbstractButton>(1182)->isChecked());
        // These two controls must exist but stay hidden, as Control is called on them before
        // visibility is tested.
        EXPECT_FALSE(dialog.Control<QWidget>(1021)->isVisible());
        EXPECT_FALSE(dialog.Control<QWidget>(1186)->isVisible());
        driver.SetText(1185, QStringLiteral("12.5"));
        // The radio ids 1182, 1183 and 1184 stand for kinds 0, 1 and 2, so this click leads to
        // kind 2 below.
        driver.Click(1184);
        driver.Choose(1181, 1);
        driver.Click(1);
        EXPECT_EQ(driver.Result(), QDialog::Accepted);
        EXPECT_EQ(dialog.values.distance, 12.5f);
        EXPECT_EQ(dialog.values.kind, 2);
        EXPECT_EQ(dialog.values.corner, 1);
    }
    {
        CAddOffsetLineDlg dialog(nullptr, &table);
        dialog.show();
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(1185), QStringLiteral("12.5"));
        EXPECT_TRUE(dialog.Control<QAbstractButton>(1184)->isChecked());
        EXPECT_EQ(dialog.Control<QComboBox>(1181)->currentIndex(), 1);
        // These edits differ from the remembered 12.5 and kind 2, so a store on Escape would show.
        driver.SetText(1185, QStringLiteral("3"));
        driver.Click(1183);
        driver.PressEscape();
    }
    const OffsetLineMembers& kept = CAddOffsetLineDlg::Remembered();
    EXPECT_EQ(kept.distance, 12.5f) << "Cancel keeps the values";
    EXPECT_EQ(kept.kind, 2);
}

TEST_F(EditingDialogsTest, OffsetDistanceMustBeAboveZeroAndIsAtMostAThousand)
{
    struct Case {
        const char* typed;
        bool accepted;
        float distance;
    };
    // Blanks around a number are ignored, and 2500 is cut to 1000 without a message. Zero, minus
    // zero and negative numbers are refused just like text, an empty field, a decimal comma or a
    // number that is too large.
    const Case cases[] = {{" 2 ", true, 2.0f}, {"1.5", true, 1.5f}, {"2500", true, 1000.0f}, {"0", false, 1.0f},
                          {"-0", false, 1.0f}, {"-3", false, 1.0f},  {"2x", false, 1.0f},    {"", false, 1.0f},
                          {"abc", false, 1.0f}, {"1,5", false, 1.0f}, {"1e999", false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, since an accepted distance would otherwise remain and the refused
        // cases could not expect 1.
        CAddOffsetLineDlg::Remembered() = {0, 1.0f, 0, 0};
        CAddOffsetLineDlg dialog(nullptr, &table);
        dialog.show();
        messages.Clear();
        DialogDriver driver(dialog);
        driver.SetText(1185, QString::fromUtf8(c.typed));
        // Chooses kind 1, which differs from the reset kind 0, so a partial store after a refused
        // distance would be noticed.
        driver.Click(1183);
        driver.Click(1);
        EXPECT_EQ(driver.Result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(messages.Requests().size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(CAddOffsetLineDlg::Remembered().distance, c.distance);
        EXPECT_EQ(CAddOffsetLineDlg::Remembered().kind, c.accepted ? 1 : 0) << "nothing stored when refused";
        if (!c.accepted) {
            // The message names the field first, and has the same wording for 0 and -3 as for
            // text.
            EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:Distance: T:NotANumber"));
            // The cursor goes back to the refused field, ready for a correction.
            EXPECT_EQ(dialog.focusWidget(), driver.Find(1185));
        }
        dialog.reject();
    }
    // The text must not show float rounding noise, such as 0.100000001 for 0.1f. Six significant
    // digits turn 123.456789 into 123.457.
    EXPECT_EQ(FormatDistance(0.1f), "0.1");
    EXPECT_EQ(FormatDistance(123.456789f), "123.457");
}

} // namespace
} // namespace qm::ui
