// The DST, DXF, PLT and joining-tolerance dialogs against their settings.
#include "form_test_support.h"

#include "import_options/dst_convert_dlg.h"
#include "import_options/dxf_import_dlg.h"
#include "import_options/plt_import_dlg.h"
#include "import_options/unite_lines_dlg.h"

#include <QComboBox>

namespace qm::ui::test {
namespace {

using ImportOptionsTest = FormDialogTest;

// Gives the shared checks a way to build a fresh dialog of type D for each config they pass. The
// table is captured by reference, so it must outlive the returned maker.
template <class D>
Make Maker(const CLanguageTable& table)
{
    return [&table](SoftConfig& config) { return std::make_unique<D>(config, nullptr, &table); };
}

TEST_F(ImportOptionsTest, ToleranceDialogsHoldTheirLimitsAndRefuseText)
{
    // Finite numbers outside the limits are clamped: 1e-5 and -3 become 0.0001, 12 becomes 5.
    // Blanks around a number are accepted. nullopt marks text that OK must refuse, including
    // 1e999, which overflows a double, and hexadecimal 0x10.
    const std::initializer_list<TypedCase> cases = {
        {1124, "0", 0.0001},     {1124, "12", 5.0},      {1124, "0.05", 0.05}, {1124, " 1.5 ", 1.5},
        {1124, "1e-5", 0.0001},  {1124, "5.00001", 5.0}, {1124, "-3", 0.0001}, {1124, "", std::nullopt},
        {1124, "12abc", std::nullopt}, {1124, "inf", std::nullopt}, {1124, "1e999", std::nullopt},
        {1124, "0x10", std::nullopt},
    };
    ExpectTyped(Maker<CUniteLinesDlg>(table), CUniteLinesDlg::Bindings(), 1, true, cases);
    // The same cases serve both dialogs, since each has field 1124 with equal limits.
    ExpectTyped(Maker<CDxfImportDlg>(table), CDxfImportDlg::Bindings(), 1, true, cases);
    ExpectEveryNumberFieldRefuses(Maker<CUniteLinesDlg>(table), CUniteLinesDlg::Bindings(), 1);
    ExpectEveryNumberFieldRefuses(Maker<CDxfImportDlg>(table), CDxfImportDlg::Bindings(), 1);
}

TEST_F(ImportOptionsTest, ToleranceOpensHeldToItsLimitsAndCancelStoresNothingElse)
{
    config.UniteTolerance = 0.01f;
    {
        CUniteLinesDlg dialog(config, nullptr, &table);
        dialog.show();
        // The field shows four decimals, so 0.01 reads 0.0100.
        EXPECT_EQ(DialogDriver(dialog).Text(1124), QStringLiteral("0.0100"));
        Type(dialog, 1124, QStringLiteral("2"));
        // Button 2 is Cancel. 0.01 was already within the limits, so neither the opening nor the
        // typed 2 may change it.
        DialogDriver(dialog).Click(2);
        EXPECT_FLOAT_EQ(config.UniteTolerance, 0.01f);
    }
    // Zero lies below the lower limit, so showing the dialog must itself write 0.0001 to the
    // config.
    config.UniteTolerance = 0.0f;
    config.IfUniteDxfData = 1;
    CDxfImportDlg dialog(config, nullptr, &table);
    dialog.show();
    EXPECT_FLOAT_EQ(config.UniteTolerance, 0.0001f); // stored back at opening
    DialogDriver driver(dialog);
    EXPECT_TRUE(driver.Find(1124)->isEnabled());
    // The click unchecks joining, which must disable the tolerance at once.
    driver.Click(1133);
    EXPECT_FALSE(driver.Find(1124)->isEnabled());
    driver.PressEscape();
    EXPECT_EQ(config.IfUniteDxfData, 1);
    // Escape drops the unchecked box but does not undo the limit applied at opening.
    EXPECT_FLOAT_EQ(config.UniteTolerance, 0.0001f);
}

TEST_F(ImportOptionsTest, DisabledToleranceIsStillStoredOnOk)
{
    config.IfUniteDxfData = 0;
    CDxfImportDlg dialog(config, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    EXPECT_FALSE(driver.Find(1124)->isEnabled());
    // The text is set although the field is disabled, to show that OK reads it regardless of the
    // switch.
    Type(dialog, 1124, QStringLiteral("0.2"));
    driver.Click(1);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(config.IfUniteDxfData, 0);
    EXPECT_FLOAT_EQ(config.UniteTolerance, 0.2f);
}

TEST_F(ImportOptionsTest, DstLevelIsHeldToItsEntriesAndStoredAsEntryPlusOne)
{
    struct Case {
        int opening;
        int shownEntry;
        int storedAtOpening;
    };
    // Opening clamps the level to 1..4 and selects the entry one below it: 7 becomes 4 and shows
    // entry 3, while -2 becomes 1 and shows entry 0. A level of 3 stays and shows entry 2.
    for (const Case c : {Case{7, 3, 4}, Case{0, 0, 1}, Case{-2, 0, 1}, Case{3, 2, 3}}) {
        SCOPED_TRACE(c.opening);
        SoftConfig record;
        record.SmoothLevel = c.opening;
        CDstConvertDlg dialog(record, nullptr, &table);
        dialog.show();
        auto* list = dialog.Control<QComboBox>(1132);
        EXPECT_EQ(list->currentIndex(), c.shownEntry);
        // The test table's translation is the key with T: before it, so entry 3 reads
        // T:SmoothLevel4.
        EXPECT_EQ(list->itemText(c.shownEntry), QStringLiteral("T:SmoothLevel%1").arg(c.shownEntry + 1));
        EXPECT_EQ(record.SmoothLevel, c.storedAtOpening);
        DialogDriver(dialog).Click(1);
        // OK without a new choice must write back the level stored at opening.
        EXPECT_EQ(record.SmoothLevel, c.shownEntry + 1);
    }
}

TEST_F(ImportOptionsTest, DstCancelKeepsOnlyTheOpeningLimit)
{
    config.SmoothLevel = 7;
    config.IfSmoothDstData = 1;
    config.IfAutoCloseDstData = 0;
    CDstConvertDlg dialog(config, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    driver.Click(1021);
    driver.Click(1134);
    // Entry 1 would store level 2 on OK; Cancel must leave the 4 that opening made of 7, and both
    // check boxes as they were.
    driver.Choose(1132, 1);
    driver.Click(2);
    EXPECT_EQ(config.SmoothLevel, 4);
    EXPECT_EQ(config.IfSmoothDstData, 1);
    EXPECT_EQ(config.IfAutoCloseDstData, 0);
}

TEST_F(ImportOptionsTest, DstUncheckedSmoothingDisablesTheListButOkStoresItsEntry)
{
    config.IfSmoothDstData = 1;
    CDstConvertDlg dialog(config, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    // The entry is chosen before the switch goes off, because unchecking 1021 disables the list;
    // its level 2 must still be stored.
    driver.Choose(1132, 1);
    driver.Click(1021);
    EXPECT_FALSE(driver.Find(1132)->isEnabled());
    driver.Click(1134);
    // Enter on the check box must reach the default OK button and accept the dialog.
    driver.PressEnter(1134);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(config.SmoothLevel, 2);
    EXPECT_EQ(config.IfSmoothDstData, 0);
    EXPECT_EQ(config.IfAutoCloseDstData, 1);
}

TEST_F(ImportOptionsTest, PltUnitOnOk)
{
    // The unit has a lower limit only, so 1e30 is kept, which a float can still hold, while 0.5
    // and -4 become 1.
    ExpectTyped(Maker<CPltImportDlg>(table), CPltImportDlg::Bindings(), 1, true,
                {{1135, "25.4", 25.4}, {1135, "0.5", 1.0}, {1135, "-4", 1.0}, {1135, "1e30", 1e30},
                 {1135, "abc", std::nullopt}, {1135, "1e999", std::nullopt}});
    ExpectEveryNumberFieldRefuses(Maker<CPltImportDlg>(table), CPltImportDlg::Bindings(), 1);
}

TEST_F(ImportOptionsTest, PltUnitIsStoredOnEscapeAndOldUnitKeptForText)
{
    struct Case {
        const char* typed;
        float stored;
    };
    // Numbers are stored and clamped as on OK, but text keeps the record's initial 1016. A comma
    // is not a decimal point, so 1,5 counts as text and is not read as 1.
    for (const Case c : {Case{"25.4", 25.4f}, Case{"0.5", 1.0f}, Case{"abc", 1016.0f}, Case{"1,5", 1016.0f}}) {
        SCOPED_TRACE(c.typed);
        SoftConfig record;
        CPltImportDlg dialog(record, nullptr, &table);
        dialog.show();
        EXPECT_EQ(DialogDriver(dialog).Text(1135), QStringLiteral("1016.00"));
        Type(dialog, 1135, QString::fromUtf8(c.typed));
        DialogDriver(dialog).PressEscape();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FLOAT_EQ(record.PltUnit, c.stored);
        // Leaving by Escape must not bring up the refusal message that OK shows for such text.
        EXPECT_TRUE(messages.Requests().empty());
    }
}

TEST_F(ImportOptionsTest, PltOpensAtLeastOneAndOffersTheTwoUnits)
{
    // Zero is raised to 1 at opening and written to the config before any button is pressed.
    config.PltUnit = 0.0f;
    CPltImportDlg dialog(config, nullptr, &table);
    dialog.show();
    EXPECT_FLOAT_EQ(config.PltUnit, 1.0f);
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1135), QStringLiteral("1.00"));
    EXPECT_EQ(driver.Find(2), nullptr); // no Cancel
    driver.Choose(1135, 1);
    // A chosen entry puts its own text in the field, 1016 without the two decimals used at
    // opening; OK then parses that text.
    EXPECT_EQ(driver.Text(1135), QStringLiteral("1016"));
    driver.Click(1);
    EXPECT_FLOAT_EQ(config.PltUnit, 1016.0f);
}

} // namespace
} // namespace qm::ui::test
