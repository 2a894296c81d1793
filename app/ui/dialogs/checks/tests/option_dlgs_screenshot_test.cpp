// The import-option and check dialogs in English and Chinese, saved for a
// reviewer to look at.
#include "option_dialogs.h"

#include "dialog_testing/dialog_screenshots.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qm::ui::test {
namespace {

TEST(Screenshots, OptionAndCheckDialogsInEnglishAndChinese)
{
    ForEachScreenshotLanguage(QM_LANGUAGE_DIR, [](const CLanguageTable& table, int, const char* name) {
        SoftConfig config;
        IdleLink link;
        for (const std::unique_ptr<KeyedDialog>& dialog :
             MakeOptionDialogs(config, link, table, [] { return std::optional<int>(3); })) {
            dialog->show();
            if (dialog->ResourceId() == CDataCheckDlg::kResource)
                dialog->Control<QPushButton>(CDataCheckDlg::kCheck)->click(); // shows a result
            QTest::qWait(150);
            SaveCheckedScreenshot(*dialog, dialog->objectName(), name, 500);
            dialog->hide();
        }
    });
}

} // namespace
} // namespace qm::ui::test
