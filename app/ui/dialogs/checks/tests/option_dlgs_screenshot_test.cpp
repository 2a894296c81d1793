// The import-option and check dialogs in English and Chinese, saved for a
// reviewer to look at.
#include "option_dialogs.h"

#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qm::ui::test {
namespace {

TEST(Screenshots, OptionAndCheckDialogsInEnglishAndChinese)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, name] : languages) {
        SCOPED_TRACE(name);
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + LanguageFileName(language)));
        SetUpLanguage(*app, language);
        SoftConfig config;
        IdleLink link;
        for (const std::unique_ptr<KeyedDialog>& dialog :
             MakeOptionDialogs(config, link, table, [] { return std::optional<int>(3); })) {
            dialog->show();
            if (dialog->ResourceId() == CDataCheckDlg::kResource)
                dialog->Control<QPushButton>(CDataCheckDlg::kCheck)->click(); // shows a result
            QTest::qWait(150);
            const QString path = SaveScreenshot(*dialog, QStringLiteral("%1_%2_%3").arg(
                                                             dialog->objectName(), QString::fromLatin1(name),
                                                             QGuiApplication::platformName()));
            ASSERT_FALSE(path.isEmpty());
            EXPECT_GT(QFileInfo(path).size(), 500);
            std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
            dialog->hide();
        }
    }
    SetUpLanguage(*app, 2);
}

} // namespace
} // namespace qm::ui::test
