// Translation and screenshots of the machine options, the calibration
// dialogs and the lead dialog.
#include "options_fixture.h"

#include "../../../ui/dialogs/options/tests/option_test_support.h"
#include "machine_ui/lead_in_out_options_dlg.h"
#include "machine_ui/pulse_unit_cal_dlg.h"

#include <QTableWidget>
#include <QTreeWidget>

namespace machine::test {
namespace {

// Goes through the key lists of all three dialog groups once per language file. Window and message
// keys are asked for with GetControlText and dialog keys with GetDialogText, and each lookup has
// to return 1. The lookups use EXPECT, so one run lists every key that fails, named by file and
// key.
TEST(MachineLanguageKeys, EveryKeyHasATextInAllThreeFiles)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        // Without a loaded table every lookup below would fail, so a file that cannot be loaded
        // ends the test here.
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + file)) << file;
        std::string text;
        for (const KeySet* set : {&OptionsKeys(), &CalibrationKeys(), &LeadKeys()}) {
            for (const std::string& key : set->windowKeys)
                EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << key;
            for (const std::string& key : set->messageKeys)
                EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << key;
            for (const std::string& key : set->dialogKeys)
                EXPECT_EQ(table.GetDialogText(key, text), 1) << file << ": " << key;
        }
    }
}

// The fixture's table gives its texts a "T:" mark, so a caption without the mark did not come from
// the language table.
TEST_F(OptionsTest, EveryTextOfTheDialogsIsTranslated)
{
    Open();
    // The company lines are Info texts, which the fixture table leaves as their keys.
    qm::ui::test::ExpectEveryTextTranslated(
        *dialog, {"...", "Company", "CompanyTel", "CompanyWeb", "CompanyOtherInfos"});
    // The iterator also visits nested entries, and *it turns null after the last one, which ends
    // the loop.
    for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it)
        EXPECT_TRUE((*it)->text(0).startsWith(QStringLiteral("T:"))) << (*it)->text(0).toStdString();
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            // Two kinds of entries may appear without the mark: those that begin with "Rv7" and
            // those that end in " Dir".
            EXPECT_TRUE(item.startsWith(QStringLiteral("T:")) || item.startsWith(QStringLiteral("Rv7")) ||
                        item.endsWith(QStringLiteral(" Dir")))
                << item.toStdString();
        }
    for (QTableWidget* list : dialog->findChildren<QTableWidget*>())
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_TRUE(list->horizontalHeaderItem(c)->text().startsWith(QStringLiteral("T:")));
    // Built directly on the marked table and shown without a modal loop, so these dialogs need no
    // script in the fixture.
    CPulseUnitCalDlg linear(nullptr, &table);
    linear.show();
    qm::ui::test::ExpectEveryTextTranslated(linear);
    CPulseUnitCalRotateDlg rotary(nullptr, &table);
    rotary.show();
    qm::ui::test::ExpectEveryTextTranslated(rotary);
    CLeadInOutOptionsDlg lead(nullptr, &table);
    lead.show();
    qm::ui::test::ExpectEveryTextTranslated(lead);
    // Here no entry is exempt: each one in the lead dialog has to carry the mark.
    for (QComboBox* combo : lead.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_TRUE(combo->itemText(i).startsWith(QStringLiteral("T:"))) << combo->itemText(i).toStdString();
}

// A plain TEST without the options fixture, so it resets the global records itself at both ends.
TEST(Screenshots, MachineOptionsOnEveryPageAndItsDialogs)
{
    ResetAllSettingsToDefaults();
    CutConfig& cut = g_SysConfig.LaserVectorCut;
    // With a count of 2 the rows in use are 0 and 1. Row 1 gets its own values here, while row 0
    // keeps those of the reset.
    cut.CLSCount = 2;
    cut.CircleSpeedRows[1] = {0.5, 1.0, 20.0};
    g_SysConfig.LaserEngrave.EPICount = 1;
    // The dialogs get a pointer to this record, so it has to outlive both language runs.
    SoftConfig soft;
    qm::ui::test::ShootInBothLanguages(
        QM_LANGUAGE_DIR, QStringLiteral("machine_options"),
        [&soft](const CLanguageTable& t) {
            MachineOptionsServices services;
            services.softConfig = &soft;
            auto dialog = std::make_unique<CMachineOptionsDlg>(services, nullptr, &t);
            // The record is filled in before the dialog is handed over to be shown, in the same
            // order as in OptionsHarness::Open.
            dialog->WorkingCopy = g_SysConfig;
            dialog->resize(900, 560);
            return dialog;
        },
        [](QWidget& widget, const QString& name) {
            // The cast holds because the factory above makes nothing but CMachineOptionsDlg.
            auto& dialog = static_cast<CMachineOptionsDlg&>(widget);
            // Page 0 is left out of this loop; page 1 is saved with the suffix "_page1", and so on
            // up to kPageCount - 1.
            for (int page = 1; page < CMachineOptionsDlg::kPageCount; ++page) {
                dialog.SelectPage(page);
                // Lets the newly selected page be laid out and painted before its picture is
                // taken.
                QApplication::processEvents();
                const QString path = qm::ui::SaveScreenshot(dialog, name + QStringLiteral("_page%1").arg(page));
                EXPECT_FALSE(path.isEmpty());
                std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
            }
        });
    qm::ui::test::ShootInBothLanguages(QM_LANGUAGE_DIR, QStringLiteral("pulse_unit_cal"), [](const CLanguageTable& t) {
        return std::make_unique<CPulseUnitCalDlg>(nullptr, &t);
    });
    qm::ui::test::ShootInBothLanguages(QM_LANGUAGE_DIR, QStringLiteral("pulse_unit_cal_rotate"),
                                       [](const CLanguageTable& t) {
                                           auto dialog = std::make_unique<CPulseUnitCalRotateDlg>(nullptr, &t);
                                           // Set before the dialog is returned, so the picture
                                           // shows it with rotary calibration switched on.
                                           dialog->Values.Rotate = 1;
                                           return dialog;
                                       });
    qm::ui::test::ShootInBothLanguages(QM_LANGUAGE_DIR, QStringLiteral("lead_in_out"), [](const CLanguageTable& t) {
        return std::make_unique<CLeadInOutOptionsDlg>(nullptr, &t);
    });
    // The records are global and outlive this test, so the counts and the row set above must not
    // reach the next one.
    ResetAllSettingsToDefaults();
}

} // namespace
} // namespace machine::test
