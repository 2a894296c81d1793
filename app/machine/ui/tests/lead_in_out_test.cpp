// The lead-in and lead-out options over a two-shape selection.
// The model before Qt: its undo ring has a member named like a Qt keyword.
#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "undo/undo_history.h"

#include "dialog_testing/dialog_driver.h"
#include "machine_keys.h"
#include "machine_ui/lead_in_out_options_dlg.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace machine::test {
namespace {

using D = CLeadInOutOptionsDlg;

// Puts two selected shapes behind the global document and selection pointers. Driver calls work
// the controls, while OpenerAfter plays the part of the code that opens the dialog.
class LeadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        std::vector<std::string> keys = AllKeys();
        // The folder lasts only until SetUp returns, so the table has to be loaded within it.
        qm::test::TempFolder folder;
        ASSERT_TRUE(qm::ui::WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
        // Installed before the first shape is added to the list.
        InstallLayerCallbacks(document);
        g_ShapeList = &document;
        g_Selection = &selection;
        for (float x : {0.0f, 50.0f}) {
            qm::Path path;
            path.AddRectangle({x, 0, 20, 20});
            // The document owns the shape and frees it in DeleteAll; the selection merely refers
            // to it.
            auto* shape = new CShape(path);
            shape->StoreLayerColor(0x0000FF);
            document.AddTail(shape);
            selection.Select(shape);
        }
    }
    void TearDown() override
    {
        dialog.reset();
        g_UndoHistory.Clear();
        // Emptied before DeleteAll, or the selection would be left with pointers to freed shapes.
        // The global pointers are cleared afterwards because both objects are members of this
        // fixture.
        selection.RemoveAllChildren();
        document.DeleteAll();
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        ResetAllSettingsToDefaults();
    }
    // Opened as the view opens it: on a copy of the record's settings.
    qm::ui::DialogDriver Open()
    {
        // Replaces and destroys any earlier dialog, so a driver from a previous Open must not be
        // used after this.
        dialog = std::make_unique<D>(nullptr, &table);
        dialog->Lead = g_SysConfig.AddInOutLead;
        dialog->Redraw = [this] { ++redraws; };
        dialog->show();
        return qm::ui::DialogDriver(*dialog);
    }
    // The opener's part after OK.
    void OpenerAfter(int result)
    {
        // OK only fills dialog->Lead; the hand-over to the shapes happens here. After Cancel
        // nothing is applied.
        if (result == QDialog::Accepted)
            ApplyLeadSettings(dialog->Lead, dialog->Redraw);
    }

    CLanguageTable table;
    qm::ui::MessageRecorder messages;
    CShapeList document;
    CSelectShape selection;
    std::unique_ptr<D> dialog;
    int redraws = 0;
};

TEST_F(LeadTest, AnglesKeepTheirIntegerPartAndLengthsAreLimitedWhenShown)
{
    // Opening turns the calculation on even though the record has it off.
    g_SysConfig.AddInOutLead.Valid = 0;
    auto driver = Open();
    EXPECT_TRUE(dialog->Control<QCheckBox>(D::kCalculate)->isChecked());
    EXPECT_EQ(dialog->Lead.Valid, 1);
    EXPECT_EQ(driver.Text(D::kInLength), QStringLiteral("10.000000"));
    // 30.7 is stored as 30, and both negative entries become 0. The length of 2500 is stored as
    // typed: the upper limit of 1000 takes effect when the dialog is next shown, in the field and
    // in Lead alike.
    driver.SetText(D::kInAngle, QStringLiteral("30.7"));
    driver.SetText(D::kOutLength, QStringLiteral("2500"));
    driver.SetText(D::kCloseLength, QStringLiteral("-4"));
    driver.SetText(D::kOutAngle, QStringLiteral("-3.5"));
    driver.Click(D::kApply);
    EXPECT_TRUE(driver.Visible());
    const AddInOutLeadConfig& stored = g_SysConfig.AddInOutLead;
    EXPECT_EQ(stored.InAngle, 30.0);
    EXPECT_EQ(stored.OutLineLength, 2500.0);
    EXPECT_EQ(stored.CloseLength, 0.0);
    EXPECT_EQ(stored.OutAngle, 0.0);
    EXPECT_EQ(stored.Valid, 1);
    driver.Click(2);

    auto again = Open();
    EXPECT_EQ(again.Text(D::kInAngle), QStringLiteral("30.000000"));
    EXPECT_EQ(again.Text(D::kOutLength), QStringLiteral("1000.000000"));
    EXPECT_EQ(dialog->Lead.OutLineLength, 1000.0);
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(LeadTest, ApplyThenCancelIsOneStepAndApplyThenOkTwo)
{
    auto driver = Open();
    driver.Choose(D::kEntryType, 1);
    driver.SetText(D::kInLength, QStringLiteral("4.5"));
    driver.Click(D::kApply);
    // One undo step covers both shapes.
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(redraws, 1);
    for (CShape* shape : selection.GetChildren()) {
        EXPECT_EQ(shape->Lead().InType, 1);
        EXPECT_EQ(shape->Lead().InLineLength, 4.5);
        EXPECT_EQ(shape->Lead().Valid, 1);
    }
    // Cancel closes the dialog but does not take back what Apply did, so the count stays at 1.
    driver.Click(2);
    OpenerAfter(dialog->result());
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);

    auto second = Open();
    second.Click(D::kApply);
    second.Click(1);
    OpenerAfter(dialog->result());
    // One step from the first dialog, one from the second Apply and one from OK, even though OK
    // repeats the same values.
    EXPECT_EQ(g_UndoHistory.UndoCount(), 3);
    EXPECT_EQ(redraws, 3);
}

TEST_F(LeadTest, CopyToExitTakesTypeLengthAndAngleButNotTheSide)
{
    auto driver = Open();
    driver.Choose(D::kEntryType, 1);
    // Type 1 has no use for the angle, so its field is disabled; copying the type must disable the
    // exit angle as well.
    EXPECT_FALSE(driver.Find(D::kInAngle)->isEnabled());
    driver.Choose(D::kEntrySide, 1);
    driver.SetText(D::kInLength, QStringLiteral("7.25"));
    driver.Click(D::kCopy);
    EXPECT_EQ(dialog->Control<QComboBox>(D::kExitType)->currentIndex(), 1);
    EXPECT_FALSE(driver.Find(D::kOutAngle)->isEnabled());
    EXPECT_EQ(driver.Text(D::kOutLength), QStringLiteral("7.25"));
    EXPECT_EQ(dialog->Control<QComboBox>(D::kEntrySide)->currentIndex(), 1);
    driver.Choose(D::kExitType, 0);
    EXPECT_TRUE(driver.Find(D::kOutAngle)->isEnabled());
    dialog->Control<QRadioButton>(D::kLeftSpace)->setChecked(true);
    driver.Click(1);
    // The type chosen after the copy wins, while the copied length stays.
    EXPECT_EQ(dialog->Lead.OutType, 0);
    EXPECT_EQ(dialog->Lead.OutLineLength, 7.25);
    EXPECT_EQ(dialog->Lead.StartDirType, 1);
    EXPECT_EQ(dialog->Lead.CloseType, 1);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0); // OK alone leaves the hand-over to the opener
}

TEST_F(LeadTest, BadTextIsRefusedAndNothingIsApplied)
{
    const AddInOutLeadConfig before = g_SysConfig.AddInOutLead;
    // C number parsing would take nan, inf and 0x10, so they need refusing as much as plain
    // letters. The decimal comma and the empty field are refused too.
    for (const char* typed : {"abc", "nan", "inf", "0x10", "1,5", ""}) {
        SCOPED_TRACE(typed);
        messages.Clear();
        auto driver = Open();
        // A valid change beside the bad one: it must not be stored either, so the fields are taken
        // all together or not at all.
        driver.SetText(D::kInLength, QStringLiteral("3"));
        driver.SetText(D::kCloseLength, QString::fromUtf8(typed));
        driver.Click(D::kApply);
        driver.Click(1);
        // One message each for Apply and OK; neither closes the dialog.
        ASSERT_EQ(messages.Requests().size(), 2u);
        EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:LeftSpace: T:NotANumber"));
        EXPECT_TRUE(driver.Visible());
        EXPECT_EQ(g_SysConfig.AddInOutLead.InLineLength, before.InLineLength);
        EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
        dialog.reset();
    }
}

} // namespace
} // namespace machine::test
