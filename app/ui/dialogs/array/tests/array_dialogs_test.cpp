/*
 * Drives the three array dialogs through their edits, buttons and Escape, and checks what reaches
 * the preview, the session, the settings and the undo history. The fixture resets the global state
 * around each test and loads a marked language file, so that a text which was not translated can
 * be told apart. Controls are addressed by the numeric ids of the dialogs, so changing an id there
 * means changing it here. The delayed move is tested both by waiting for the timer and by closing
 * the dialog early.
 */
#include "array_dialogs/array_copys_dlg.h"
#include "array_dialogs/array_param_dlg.h"
#include "array_dialogs/material_size_dlg.h"

#include "dialog_testing/dialog_driver.h"
#include "dialog_testing/expect_translated.h"
#include "document/tessel_doc.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "services/array_copy_preview.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace qm::ui {
namespace {

// The keys the three dialogs use for their texts. The fixture writes them to the marked file and
// another test looks them up in the real language files, so a new label needs its key here.
const std::vector<std::string>& ArrayKeys()
{
    static const std::vector<std::string> keys = {
        "ArrayCopysTitle", "RowNum", "ColumnNum", "Offset", "GapalongX", "GapalongY", "Ok", "Cancel",
        "ArrayParamTitle", "Width", "Num", "ArrayOffset", "TotalWidth", "Height", "TotalHeight",
        "ArrayParamShowBound", "AutoConver", "MaterialSizeTitle", "MaterialWidth", "MaterialHeight"};
    return keys;
}

class ArrayDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        g_UndoHistory.Clear();
        g_ArrayCopyPreview = {};
        std::vector<std::string> keys = ArrayKeys();
        // Not the text of a control but of the message for refused input, so it is added apart
        // from the dialogs' own keys.
        keys.push_back("NotANumber");
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    }
    void TearDown() override
    {
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        g_UndoHistory.Clear();
        g_ArrayCopyPreview = {};
    }
    // Has to run before Session, which takes the drawing's bounds when it is built.
    void AddDrawing(RectF r)
    {
        qm::Path path;
        path.AddRectangle(r);
        g_ShapeList->AddTail(new CShape(path));
    }
    ArrayOutputSession Session()
    {
        return ArrayOutputSession(*g_ShapeList, *g_Selection, g_UndoHistory, g_ArrayParam,
                                  g_SoftConfig.IfShowArrayBound, 900, 600);
    }
    // An array-output dialog over the drawing as the command opens it.
    void Fill(CArrayParamDlg& dialog)
    {
        // Read from the list at this moment, so that the dialog's size agrees with the bounds the
        // session holds.
        const RectF b = g_ShapeList->GetBoundsF();
        dialog.drawingWidth = b.width;
        dialog.drawingHeight = b.height;
        dialog.countX = g_ArrayParam.ArrayNumX;
        dialog.countY = g_ArrayParam.ArrayNumY;
        dialog.offsetX = g_ArrayParam.ArrayOffsetX;
        dialog.offsetY = g_ArrayParam.ArrayOffsetY;
        dialog.materialWidth = 900;
        dialog.materialHeight = 600;
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    MessageRecorder messages;
    CTesselDoc doc;
    // Raised by the redraw callbacks; tests set it back to 0 to count from a chosen point.
    int redraws = 0;
};

TEST_F(ArrayDialogsTest, EveryTextIsTranslated)
{
    ArrayCopyPreview preview;
    // An empty callback is enough here, as both dialogs check it before calling.
    CArrayCopysDlg copies(preview, 1, false, {}, nullptr, &table);
    copies.show();
    ExpectEveryTextTranslated(copies);
    ArrayOutputSession session = Session();
    CArrayParamDlg output(session, {}, nullptr, &table);
    output.show();
    ExpectEveryTextTranslated(output);
    CMaterialSizeDlg material(nullptr, &table);
    material.show();
    ExpectEveryTextTranslated(material);
}

TEST_F(ArrayDialogsTest, EveryKeyHasATextInAllThreeLanguageFiles)
{
    // With the array-copy command's limit messages.
    ExpectKeysInLanguageFiles(QM_LANGUAGE_DIR, ArrayKeys(), {"NotANumber", "ArrayCountLimit", "ArrayCopyLimit"});
}

// Each edit writes its member and its own preview field, with one redraw;
// OK stores what was typed.
TEST_F(ArrayDialogsTest, ArrayCopyEditsWriteTheirOwnPreviewField)
{
    // Holds the expected members and the expected preview apart, because their fields come in a
    // different order: members start with the rows, the preview with the columns.
    struct Case {
        int id;
        const char* typed;
        ArrayCopyMembers values;
        ArrayCopyPreview preview;
    };
    // Each case changes one field and expects the other five at their defaults, so an edit wired
    // to the wrong member fails. The last two go out of range: 5000 is held at 1000 and 1e39 at
    // 100000.
    const Case cases[] = {
        {1003, "3", {3, 1, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0}},
        {1004, "-4", {1, -4, 0, 0, 0, 0}, {-4, 1, 0, 0, 0, 0}},
        {1005, "2.5", {1, 1, 2.5, 0, 0, 0}, {1, 1, 0, 2.5, 0, 0}},
        {1006, "1.5", {1, 1, 0, 1.5, 0, 0}, {1, 1, 1.5, 0, 0, 0}},
        {1018, "7", {1, 1, 0, 0, 7, 0}, {1, 1, 0, 0, 7, 0}},
        {1017, "-8", {1, 1, 0, 0, 0, -8}, {1, 1, 0, 0, 0, -8}},
        {1003, "5000", {1000, 1, 0, 0, 0, 0}, {1, 1000, 0, 0, 0, 0}},
        {1005, "1e39", {1, 1, 100000, 0, 0, 0}, {1, 1, 0, 100000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ArrayCopyPreview preview;
        redraws = 0;
        CArrayCopysDlg dialog(preview, 1, false, [this] { ++redraws; }, nullptr, &table);
        dialog.show();
        EXPECT_EQ(preview.columns, 1) << "opening copies the members";
        // The edits are connected only after they are filled, so opening must not count as a
        // change.
        EXPECT_EQ(redraws, 0);
        DialogDriver driver(dialog);
        driver.SetText(c.id, QString::fromUtf8(c.typed));
        EXPECT_EQ(redraws, 1);
        const ArrayCopyMembers& v = dialog.values;
        EXPECT_EQ(v.rowCount, c.values.rowCount);
        EXPECT_EQ(v.columnCount, c.values.columnCount);
        EXPECT_EQ(v.rowSpacing, c.values.rowSpacing);
        EXPECT_EQ(v.columnSpacing, c.values.columnSpacing);
        EXPECT_EQ(v.rowShiftX, c.values.rowShiftX);
        EXPECT_EQ(v.columnShiftY, c.values.columnShiftY);
        EXPECT_EQ(preview.columns, c.preview.columns);
        EXPECT_EQ(preview.rows, c.preview.rows);
        EXPECT_EQ(preview.xGap, c.preview.xGap);
        EXPECT_EQ(preview.yGap, c.preview.yGap);
        EXPECT_EQ(preview.rowShift, c.preview.rowShift);
        EXPECT_EQ(preview.columnShift, c.preview.columnShift);
        driver.SetText(c.id, QStringLiteral("1,"));
        EXPECT_EQ(redraws, 1) << "text that does not parse yet is skipped";
        // Typed again because OK reads the edits, and the unfinished text would be refused.
        driver.SetText(c.id, QString::fromUtf8(c.typed));
        // In the out-of-range cases the edit still holds 5000 or 1e39, so OK has to bring the
        // number into range itself instead of refusing it.
        driver.Click(1);
        EXPECT_EQ(driver.Result(), QDialog::Accepted);
        EXPECT_EQ(dialog.values.rowCount, c.values.rowCount);
        EXPECT_EQ(dialog.values.columnShiftY, c.values.columnShiftY);
        EXPECT_EQ(dialog.values.rowSpacing, c.values.rowSpacing);
        EXPECT_EQ(preview.rows, 0) << "OK clears the preview";
    }
}

TEST_F(ArrayDialogsTest, ArrayCopyOkAndCancelClearThePreview)
{
    ArrayCopyPreview preview;
    // 40 selected shapes make the outline limit reachable with small counts; the true stands for
    // more than one laser and locks the column shift.
    CArrayCopysDlg ok(preview, 40, true, [this] { ++redraws; }, nullptr, &table);
    ok.show();
    EXPECT_FALSE(ok.Control<QLineEdit>(1017)->isEnabled()) << "two heads";
    DialogDriver driver(ok);
    driver.SetText(1003, QStringLiteral("100"));
    driver.SetText(1004, QStringLiteral("-30"));
    EXPECT_TRUE(preview.blockOnly) << "120000 outlines are more than the preview draws";
    // 100 * 25 * 40 is 100000, which is not above the limit, so single outlines are drawn again.
    driver.SetText(1004, QStringLiteral("-25"));
    EXPECT_FALSE(preview.blockOnly);
    // The edits above each asked for a redraw; from here only the click on OK counts.
    redraws = 0;
    driver.Click(1);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(ok.values.rowCount, 100);
    EXPECT_EQ(ok.values.columnCount, -25);
    EXPECT_EQ(preview.columns, 0);
    EXPECT_EQ(redraws, 0) << "OK leaves the redraw to the command";

    // Shares the preview the first dialog has just cleared, so the rows it holds before Escape can
    // only come from this dialog.
    CArrayCopysDlg cancel(preview, 1, false, [this] { ++redraws; }, nullptr, &table);
    cancel.show();
    DialogDriver(cancel).SetText(1003, QStringLiteral("3"));
    redraws = 0;
    DialogDriver(cancel).PressEscape();
    EXPECT_EQ(preview.rows, 0);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ArrayDialogsTest, ArrayCopyRefusesWhatIsNotANumber)
{
    // The four texts fail in different ways: a comma, letters, a fraction where a whole count is
    // needed, and a value that is not finite.
    for (const char* typed : {"1,5", "abc", "2.5", "inf"}) {
        ArrayCopyPreview preview;
        CArrayCopysDlg dialog(preview, 1, false, {}, nullptr, &table);
        dialog.show();
        messages.Clear();
        DialogDriver driver(dialog);
        driver.SetText(1004, QString::fromUtf8(typed));
        driver.Click(1);
        ASSERT_EQ(messages.Requests().size(), 1u) << typed;
        // The message names the label of the refused edit, and the check on the focus below shows
        // that the user is taken back to it.
        EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:ColumnNum: T:NotANumber"));
        EXPECT_TRUE(driver.Visible()) << typed;
        EXPECT_EQ(dialog.values.columnCount, 1) << typed;
        EXPECT_EQ(dialog.focusWidget(), driver.Find(1004)) << typed;
        // The refused OK left the dialog open, so it is closed here before the next text is tried.
        dialog.reject();
    }
}

TEST_F(ArrayDialogsTest, ArrayOutputShowsTotalsAtOnceAndMovesOnceAfterTheBurst)
{
    AddDrawing({10, -60, 100, 50});
    ArrayOutputSession session = Session();
    CArrayParamDlg dialog(session, [this] { ++redraws; }, nullptr, &table);
    Fill(dialog);
    dialog.show();
    EXPECT_FALSE(dialog.MovePending()) << "opening moves nothing";
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1112), QStringLiteral("100.00"));
    // Four changes in a row, each of which restarts the timer, so the session should see them as
    // one.
    driver.SetText(1114, QStringLiteral("3"));
    driver.SetText(1022, QStringLiteral("2"));
    driver.SetText(1019, QStringLiteral("10"));
    driver.SetText(1023, QStringLiteral("5"));
    // Shown without waiting: 110 * 2 + 100 = 320 across and 55 * 1 + 50 = 105 up.
    EXPECT_EQ(driver.Text(1115), QStringLiteral("320.00"));
    EXPECT_EQ(driver.Text(1024), QStringLiteral("105.00"));
    EXPECT_EQ(session.Moves(), 0);
    EXPECT_TRUE(dialog.MovePending());
    // Runs the event loop so that the timer can fire, with 150 ms to spare beyond the delay.
    QTest::qWait(CArrayParamDlg::kMoveDelayMs + 150);
    EXPECT_EQ(session.Moves(), 1);
    EXPECT_EQ(redraws, 1);
    // The block's left edge is 450 - 160 = 290. Its high edge is -247.5, which puts the lower edge
    // of the 50 high drawing at -297.5.
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (RectF{290, -297.5f, 100, 50}));
    EXPECT_EQ(g_ArrayParam.ArrayOffsetX, 10);
    EXPECT_EQ(g_ArrayParam.ArrayOffsetY, 5);
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 3);
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 2);
    // Changes the show-bound setting alone. The layout stays the same, so applying it shifts
    // nothing and the undo count below is still 1.
    driver.Click(1116);
    driver.PressEscape();
    EXPECT_EQ(g_SoftConfig.IfShowArrayBound, 1) << "Escape runs the waiting change";
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    // Undone after the dialog has ended, which shows that the recorded step does not depend on it.
    g_UndoHistory.Undo();
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (RectF{10, -60, 100, 50}));
}

TEST_F(ArrayDialogsTest, ArrayOutputHoldsCountsAndOffsets)
{
    AddDrawing({10, -60, 100, 50});
    ArrayOutputSession session = Session();
    CArrayParamDlg dialog(session, {}, nullptr, &table);
    Fill(dialog);
    dialog.show();
    DialogDriver driver(dialog);
    // The member is held at 1 while the text stays, so that typing is not disturbed by a corrected
    // number.
    driver.SetText(1114, QStringLiteral("0"));
    EXPECT_EQ(dialog.countX, 1);
    EXPECT_EQ(driver.Text(1114), QStringLiteral("0")) << "the edit keeps what was typed";
    driver.SetText(1114, QStringLiteral("-3"));
    EXPECT_EQ(dialog.countX, 1);
    driver.SetText(1022, QStringLiteral("99999"));
    EXPECT_EQ(dialog.countY, 1000);
    // 1e39 is beyond the range of a float, which the bounds and shifts use; without the clamp it
    // could become infinite there.
    driver.SetText(1019, QStringLiteral("1e39"));
    EXPECT_EQ(dialog.offsetX, 100000);
    // Applies the waiting values now instead of letting the test wait for the timer.
    dialog.FlushMove();
    const RectF b = g_ShapeList->GetBoundsF();
    EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.width) && std::isfinite(b.height));
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 1);
    // 1000 copies of height 50 without an offset make a block 50000 high, far larger than the
    // table, and the shift must still be finite.
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 1000);
    dialog.accept();
}

TEST_F(ArrayDialogsTest, AutoConverFitsCopiesOntoTheMaterial)
{
    AddDrawing({0, -100, 100, 100});
    ArrayOutputSession session = Session();
    CArrayParamDlg dialog(session, {}, nullptr, &table);
    Fill(dialog);
    int asked = 0;
    bool answer = true;
    // Takes the place of the material dialog. It writes the sizes even when it answers false,
    // which shows that a cancelled answer's sizes are ignored.
    dialog.SetMaterialAsk([&](double& width, double& height) {
        ++asked;
        width = 600;
        height = 100; // no wider than the drawing: count Y stays
        return answer;
    });
    dialog.show();
    DialogDriver driver(dialog);
    // Gives a pitch of 110, so that the material width of 600 holds 500 / 110 = 4.54, cut to 4,
    // plus the first copy: 5.
    driver.SetText(1019, QStringLiteral("10"));
    driver.SetText(1022, QStringLiteral("2"));
    answer = false;
    driver.Click(1000);
    EXPECT_EQ(dialog.countX, 1) << "a cancelled material dialog changes nothing";
    answer = true;
    driver.Click(1000);
    // Counts both clicks, so the unchanged count after the first one came from the answer and not
    // from a button that did nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog.countX, 5);
    EXPECT_EQ(driver.Text(1114), QStringLiteral("5"));
    EXPECT_EQ(driver.Text(1115), QStringLiteral("540.00"));
    EXPECT_EQ(dialog.countY, 2);
    EXPECT_EQ(dialog.materialWidth, 600);
    EXPECT_TRUE(dialog.MovePending()) << "the count's change runs its handler";
    // Closes while the move still waits; the stored count below is there only because closing runs
    // it.
    dialog.accept();
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 5);
}

TEST_F(ArrayDialogsTest, MaterialSizeNotAboveZeroBecomesZero)
{
    CMaterialSizeDlg dialog(nullptr, &table);
    // Not above 0, so opening replaces it in the member as well as in the edit, before anything is
    // typed.
    dialog.materialWidth = -5;
    dialog.materialHeight = 300;
    dialog.show();
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1117), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.materialWidth, 0);
    driver.SetText(1117, QStringLiteral("1200.5"));
    // Typed after opening, so here it is the read on OK that raises -1 to 0; the dialog accepts it
    // instead of refusing it.
    driver.SetText(1118, QStringLiteral("-1"));
    driver.Click(1);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(dialog.materialWidth, 1200.5);
    EXPECT_EQ(dialog.materialHeight, 0);
}

} // namespace
} // namespace qm::ui
