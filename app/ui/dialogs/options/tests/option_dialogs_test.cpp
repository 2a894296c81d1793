// The circle-speed and engrave-row dialogs: typed text to stored values,
// refusals, Cancel, translation and screenshots.
#include "option_dialogs/circle_speed_dlg.h"
#include "option_dialogs/engrave_options_dlg.h"
#include "option_test_support.h"

#include "qtkit/message_box.h"

#include <QLineEdit>

namespace qm::ui {
namespace {

// The captions, labels, buttons and refusal text of both dialogs; a new field needs its label key
// here to come out marked.
const std::vector<std::string> kKeys = {
    "CircelSpeedTitel", "MinRadius", "MaxRadius", "CircelSpeed", "EngraveOptionsTitle", "BeginSpeed",
    "EndSpeed", "AccLenght", "Backlash", "XStartSpeed", "XAcc", "YSpeed", "YAcc", "XOffset", "YOffset",
    "Ok", "Cancel", "NotANumber"};

class OptionDialogsTest : public ::testing::Test {
protected:
    // The table is filled before a test builds its dialogs, which take it by pointer.
    void SetUp() override { test::LoadMarkedTable(table, kKeys); }
    CLanguageTable table;
    MessageRecorder messages;
};

// Out-of-range numbers are no error: OK accepts them and stores the nearest limit.
TEST_F(OptionDialogsTest, EngraveRowTypedTextIsHeldToItsLimitsOnOk)
{
    // The member pointer lets one loop check a different record field for each control id.
    struct Case { int id; const char* typed; double EngraveSpeedRow::*field; double stored; };
    const Case cases[] = {
        {1144, "20000", &EngraveSpeedRow::MinSpeed, 10000}, {1020, "0", &EngraveSpeedRow::YSpeed, 0.1},
        {1021, "-11", &EngraveSpeedRow::ReverseLen, -10},   {1146, "0", &EngraveSpeedRow::XStartSpeed, 0.1},
        {1140, "1e9", &EngraveSpeedRow::XOffset, 100},      {1142, " 5 ", &EngraveSpeedRow::XAcc, 5},
        {1145, "12.5", &EngraveSpeedRow::AccLen, 12.5},     {1143, "-100.5", &EngraveSpeedRow::YOffset, -100},
        {1141, "250", &EngraveSpeedRow::MaxSpeed, 250},     {1022, "99", &EngraveSpeedRow::YAcc, 99},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so the stored value comes from this one text and the other
        // fields keep their defaults.
        CEngraveOptionsDlg dialog(nullptr, &table);
        dialog.show();
        DialogDriver driver(dialog);
        driver.SetText(c.id, QString::fromUtf8(c.typed));
        // Control 1 is OK; control 2, used further down, is Cancel.
        driver.Click(1);
        EXPECT_EQ(driver.Result(), QDialog::Accepted) << c.id;
        EXPECT_DOUBLE_EQ(dialog.Values.*c.field, c.stored) << c.id << " " << c.typed;
    }
    // Clamping is silent, so no message may have been recorded.
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(OptionDialogsTest, EngraveRowShowsTheCallersValuesUnlimited)
{
    CEngraveOptionsDlg dialog(nullptr, &table);
    EXPECT_EQ(dialog.Values.XAcc, 6000.0); // a new row's defaults
    // Values must be set before the dialog is shown, because opening it copies them into the
    // edits.
    dialog.Values.MinSpeed = 20000;
    dialog.show();
    DialogDriver driver(dialog);
    // 20000 is over the limit of 10000 applied on OK, yet appears in full because this table has
    // no show limits.
    EXPECT_EQ(driver.Text(1144), QStringLiteral("20000.000"));
    EXPECT_EQ(driver.Text(1146), QStringLiteral("20.000"));
    driver.PressEscape();
    // Escape skips the reading step, so the value is neither clamped nor replaced.
    EXPECT_EQ(dialog.Values.MinSpeed, 20000.0);
}

TEST_F(OptionDialogsTest, CircleSpeedStartsAtZeroAndIsHeldToItsLimitsOnOpenAndOk)
{
    CCircleSpeedDlg fresh(nullptr, &table);
    EXPECT_EQ(fresh.Values.MinRadius, 0.0);
    EXPECT_EQ(fresh.Values.MaxRadius, 0.0);
    EXPECT_EQ(fresh.Values.Speed, 0.0);

    CCircleSpeedDlg dialog(nullptr, &table);
    // Opening already corrects this record: the radius -5 becomes 0 and the speed 0 becomes 0.001.
    dialog.Values = {-5, 2, 0};
    dialog.show();
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1138), QStringLiteral("0.000"));
    EXPECT_EQ(driver.Text(1019), QStringLiteral("0.001"));
    driver.SetText(1139, QStringLiteral("-1"));
    driver.SetText(1019, QStringLiteral("0"));
    // Enter in an edit acts as OK here, and the limits are applied a second time to what was typed
    // since: -1 to 0 and 0 to 0.001.
    driver.PressEnter(1138);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values.MinRadius, 0.0);
    EXPECT_EQ(dialog.Values.MaxRadius, 0.0);
    EXPECT_EQ(dialog.Values.Speed, 0.001);
}

TEST_F(OptionDialogsTest, TextThatIsNoNumberIsRefusedAndNothingIsStored)
{
    // "1e999" is the odd one out: it is written as a number but is too large for a double.
    for (const char* typed : {"abc", "", "nan", "inf", "0x10", "1,5", "1e999", "5x"}) {
        CCircleSpeedDlg dialog(nullptr, &table);
        dialog.Values = {1, 2, 30};
        dialog.show();
        messages.Clear();
        DialogDriver driver(dialog);
        // This valid radius comes before the bad speed in the table. If fields were stored while
        // being checked, MinRadius would end as 7 instead of staying 1.
        driver.SetText(1138, QStringLiteral("7"));
        driver.SetText(1019, QString::fromUtf8(typed));
        driver.Click(1);
        ASSERT_EQ(messages.Requests().size(), 1u) << typed;
        // The message names the field by its translated label, followed by the translated reason.
        EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:CircelSpeed: T:NotANumber"));
        EXPECT_TRUE(driver.Visible()) << typed;
        // The refused edit receives the focus, so the user can correct it at once.
        EXPECT_EQ(dialog.focusWidget(), driver.Find(1019)) << typed;
        EXPECT_EQ(dialog.Values.MinRadius, 1.0) << typed;
        EXPECT_EQ(dialog.Values.Speed, 30.0) << typed;
        dialog.reject();
    }
    CEngraveOptionsDlg engrave(nullptr, &table);
    engrave.show();
    messages.Clear();
    DialogDriver driver(engrave);
    driver.SetText(1144, QStringLiteral("5"));
    driver.SetText(1143, QStringLiteral("1,5"));
    driver.Click(1);
    ASSERT_EQ(messages.Requests().size(), 1u);
    // YOffset is the last of the ten fields, so all the others had passed the check by then;
    // MinSpeed still keeps its default 0 rather than the typed 5.
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:YOffset: T:NotANumber"));
    EXPECT_EQ(engrave.Values.MinSpeed, 0.0);
}

TEST_F(OptionDialogsTest, CancelChangesNothing)
{
    CEngraveOptionsDlg dialog(nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    driver.SetText(1144, QStringLiteral("55"));
    driver.Click(2);
    EXPECT_EQ(driver.Result(), QDialog::Rejected);
    // The typed 55 stays in the edit only, since Cancel never reads the controls.
    EXPECT_EQ(dialog.Values.MinSpeed, 0.0);
}

// Both dialogs are shown first, then each title, label and button must carry the "T:" mark, which
// catches a text that bypasses the table.
TEST_F(OptionDialogsTest, EveryWindowTextIsTranslated)
{
    CCircleSpeedDlg circle(nullptr, &table);
    circle.show();
    test::ExpectEveryTextTranslated(circle);
    CEngraveOptionsDlg engrave(nullptr, &table);
    engrave.show();
    test::ExpectEveryTextTranslated(engrave);
}

TEST(Screenshots, OptionDialogsInEnglishAndChinese)
{
    test::ShootInBothLanguages(QM_LANGUAGE_DIR, QStringLiteral("circle_speed"), [](const CLanguageTable& t) {
        auto dialog = std::make_unique<CCircleSpeedDlg>(nullptr, &t);
        // The values are set before the helper shows the dialog, so the picture has realistic
        // numbers in it.
        dialog->Values = {0.5, 1.0, 20.0};
        return dialog;
    });
    test::ShootInBothLanguages(QM_LANGUAGE_DIR, QStringLiteral("engrave_options"),
                               [](const CLanguageTable& t) { return std::make_unique<CEngraveOptionsDlg>(nullptr, &t); });
}

} // namespace
} // namespace qm::ui
