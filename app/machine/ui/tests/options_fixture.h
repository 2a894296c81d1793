// The machine-options dialog over the global records and a temporary
// configuration folder, with recorded messages, scripted nested dialogs and
// a language table that marks every key.
#pragma once

#include "machine_keys.h"
#include "machine_ui/machine_options_dlg.h"
#include "machine_ui/machine_pages.h"

#include "config/config_files.h"
#include "dialog_testing/dialog_driver.h"
#include "profile/file_bytes.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace machine::test {

using Page = CMachineOptionsDlg::Page;

// The syscfg.ini text of a record.
inline std::string ConfigText(const SysConfig& config)
{
    // The text comes from WriteSysConfigFile itself, by way of a temporary file, so comparing two
    // records as text compares what would be saved.
    qm::test::TempFolder folder;
    const std::string path = folder.File("syscfg.ini");
    EXPECT_TRUE(WriteSysConfigFile(path, config));
    std::string bytes;
    qm::ReadFileBytes(path, bytes);
    return bytes;
}

// A failed read gives "<missing>" rather than a test failure, so a test can compare against an
// absent file, which stays distinct from an empty one.
inline std::string FileText(const std::string& path)
{
    std::string bytes;
    if (qm::ReadFileBytes(path, bytes) != qm::ReadStatus::Ok)
        return "<missing>";
    return bytes;
}

// Answers nested dialogs in order; a dialog without a script is cancelled.
class ScriptedDialogs {
public:
    using Script = std::function<int(QDialog&)>;
    // Scripts are used in the order they were queued, one for each dialog.
    void Queue(Script script) { scripts_.push_back(std::move(script)); }
    ModalRunner Runner()
    {
        // The runner keeps a pointer to this object, so the object must stay in place for as long
        // as a dialog may call it.
        return [this](QDialog& dialog) {
            // The dialog is shown but no modal loop is started: the script runs at once and the
            // caller gets its result directly.
            dialog.show();
            // Counted before the script is looked up, so a dialog cancelled for want of a script
            // counts too.
            ++runs;
            if (scripts_.empty()) {
                dialog.reject();
                return static_cast<int>(QDialog::Rejected);
            }
            // Taken off the queue before it runs, so a script that opens a further dialog gets the
            // next script and not itself again.
            Script script = std::move(scripts_.front());
            scripts_.pop_front();
            const int result = script(dialog);
            // Hidden even when the script left it open, as after a refused OK.
            dialog.hide();
            return result;
        };
    }
    int runs = 0;

private:
    std::deque<Script> scripts_;
};

// Types into a dialog's fields and presses OK; the dialog's result.
inline int TypeAndOk(QDialog& dialog, const std::vector<std::pair<int, QString>>& texts)
{
    qm::ui::DialogDriver driver(dialog);
    for (const auto& [id, text] : texts)
        driver.SetText(id, text);
    // Button 1 is OK. If the dialog refuses a text it stays open, so a script must then close it
    // itself.
    driver.Click(1);
    return dialog.result();
}

// The dialog, its records and its answers; tests derive from it beside a gtest fixture.
class OptionsHarness {
public:
    // ASSERT only returns from this method, but since SetUp calls it, a failure here also keeps
    // the test body from running.
    void Init()
    {
        ResetAllSettingsToDefaults();
        std::vector<std::string> keys = AllKeys();
        keys.push_back("Ok");
        ASSERT_TRUE(qm::ui::WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
        path = folder.File("syscfg.ini");
    }
    void Done()
    {
        // The dialog goes first, while the records and the table it was given still exist.
        dialog.reset();
        ResetAllSettingsToDefaults();
    }

    // link and transfer are read when the dialog is opened, so a test has to set them before Open.
    // soft is passed by pointer, which lets a test see what the dialog remembers.
    MachineOptionsServices Services()
    {
        MachineOptionsServices s;
        s.sysConfigPath = path;
        s.link = link;
        s.transfer = transfer;
        s.runModal = nested.Runner();
        s.softConfig = &soft;
        return s;
    }
    void Open()
    {
        dialog = std::make_unique<CMachineOptionsDlg>(Services(), nullptr, &table);
        // Later changes to g_SysConfig do not show in this copy; Reopen takes them over.
        dialog->WorkingCopy = g_SysConfig;
        dialog->show();
    }
    MachOptPage& P(Page page) const { return *dialog->PageAt(page); }
    QLineEdit& Edit(Page page, int id) const
    {
        QLineEdit* edit = P(page).Control<QLineEdit>(id);
        EXPECT_NE(edit, nullptr) << id;
        return *edit;
    }
    void Type(Page page, int id, const QString& text) const { Edit(page, id).setText(text); }
    QString Shown(Page page, int id) const { return Edit(page, id).text(); }
    void Click(Page page, int id) const
    {
        // The page has to be in front first, as a simulated click is meant for a visible control.
        dialog->SelectPage(page);
        QTest::mouseClick(P(page).Control<QWidget>(id), Qt::LeftButton);
    }
    void Save() { QTest::mouseClick(dialog->Control<QWidget>(CMachineOptionsDlg::kSave), Qt::LeftButton); }
    // Closes, opens again on g_SysConfig.
    void Reopen()
    {
        // Without this the new dialog would be built while the old one still exists.
        dialog.reset();
        Open();
    }
    void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        // qWait keeps the event loop running so that results can arrive. The limit of 30 seconds
        // turns a lost answer into a failure instead of a hang.
        while (dialog->Waiting() && timer.elapsed() < 30000)
            QTest::qWait(10);
        ASSERT_FALSE(dialog->Waiting());
    }
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const auto& r : messages.Requests())
            texts.push_back(r.text);
        return texts;
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    std::string path;
    qm::ui::MessageRecorder messages;
    ScriptedDialogs nested;
    SoftConfig soft;
    MachineLink* link = nullptr;
    MachineSettingsTransfer transfer;
    // Declared last and therefore destroyed first, before the table, soft and nested that it uses.
    std::unique_ptr<CMachineOptionsDlg> dialog;
};

class OptionsTest : public ::testing::Test, public OptionsHarness {
protected:
    void SetUp() override { Init(); }
    void TearDown() override { Done(); }
};

} // namespace machine::test
