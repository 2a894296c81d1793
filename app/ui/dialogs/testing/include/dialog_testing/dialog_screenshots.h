// Screenshots of dialogs in English and Chinese for the screenshot tests:
// each factory's dialog is shown with the shipped language file and saved
// as "<name>_<language>_<platform>.png".
#pragma once

#include "language/language_table.h"
#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::ui {

// Calls shoot(table, language, name) for English (2) and Chinese (1), with
// that language file loaded and the program set up for it; English after.
inline void ForEachScreenshotLanguage(const std::string& languageDir,
                                      const std::function<void(const CLanguageTable&, int, const char*)>& shoot)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, name] : languages) {
        SCOPED_TRACE(name);
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(languageDir + "/" + LanguageFileName(language)));
        SetUpLanguage(*app, language);
        shoot(table, language, name);
    }
    SetUpLanguage(*app, 2);
}

// Saves the widget as "<base>_<language>_<platform>.png", checks that the
// picture holds something and prints its path.
inline void SaveCheckedScreenshot(QWidget& widget, const QString& base, const char* language, qint64 minBytes = 1000)
{
    const QString path = SaveScreenshot(
        widget, QStringLiteral("%1_%2_%3").arg(base, QString::fromLatin1(language), QGuiApplication::platformName()));
    ASSERT_FALSE(path.isEmpty()) << base.toStdString();
    EXPECT_GT(QFileInfo(path).size(), minBytes) << base.toStdString();
    std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

using DialogFactory = std::function<std::unique_ptr<QDialog>(const CLanguageTable& table)>;

inline void ShootDialogs(const std::string& languageDir, const std::vector<std::pair<QString, DialogFactory>>& dialogs)
{
    ForEachScreenshotLanguage(languageDir, [&](const CLanguageTable& table, int, const char* name) {
        for (const auto& [dialogName, make] : dialogs) {
            std::unique_ptr<QDialog> dialog = make(table);
            dialog->show();
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 150)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            SaveCheckedScreenshot(*dialog, dialogName, name);
            dialog->done(QDialog::Rejected);
        }
    });
}

} // namespace qm::ui
