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

using DialogFactory = std::function<std::unique_ptr<QDialog>(const CLanguageTable& table)>;

inline void ShootDialogs(const std::string& languageDir, const std::vector<std::pair<QString, DialogFactory>>& dialogs)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, name] : languages) {
        SCOPED_TRACE(name);
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(languageDir + "/" + LanguageFileName(language)));
        SetUpLanguage(*app, language);
        for (const auto& [dialogName, make] : dialogs) {
            std::unique_ptr<QDialog> dialog = make(table);
            dialog->show();
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 150)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            const QString path = SaveScreenshot(*dialog, QStringLiteral("%1_%2_%3").arg(dialogName, QString::fromLatin1(name),
                                                                                      QGuiApplication::platformName()));
            EXPECT_FALSE(path.isEmpty()) << dialogName.toStdString();
            EXPECT_GT(QFileInfo(path).size(), 1000) << dialogName.toStdString();
            std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
            dialog->done(QDialog::Rejected);
        }
    }
    SetUpLanguage(*app, 2);
}

} // namespace qm::ui
