// Helpers of the option dialog tests: a language table marking every key,
// the check that every window text of a form was translated, and
// screenshots of a form in English and Chinese.
#pragma once

#include "dialog_testing/dialog_driver.h"
#include "language/language_table.h"
#include "qm_test/temp_folder.h"
#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::ui::test {

// A table that maps every key given to "T:" + key in the Control and Dialog tables.
inline void LoadMarkedTable(CLanguageTable& table, const std::vector<std::string>& keys)
{
    qm::test::TempFolder folder;
    ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
    ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
}

// Every title, label, button and group title under root is a marked text,
// except the literal button texts that are no keys.
inline void ExpectEveryTextTranslated(QWidget& root, const std::vector<QString>& literals = {">>", "..."})
{
    auto marked = [&](const QString& text) {
        return text.startsWith(QStringLiteral("T:")) || std::find(literals.begin(), literals.end(), text) != literals.end();
    };
    EXPECT_TRUE(marked(root.windowTitle())) << root.windowTitle().toStdString();
    for (QLabel* label : root.findChildren<QLabel*>())
        EXPECT_TRUE(marked(label->text())) << root.objectName().toStdString() << ": " << label->text().toStdString();
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() || button->objectName().startsWith(QStringLiteral("id"))) { // not a list's corner
            EXPECT_TRUE(marked(button->text())) << root.objectName().toStdString() << ": " << button->text().toStdString();
        }
    for (QGroupBox* group : root.findChildren<QGroupBox*>())
        EXPECT_TRUE(marked(group->title())) << root.objectName().toStdString() << ": " << group->title().toStdString();
}

// Makes the widget with each of the English and Chinese tables, shows it and
// saves it as "<name>_<language>"; show may switch pages and add shots.
inline void ShootInBothLanguages(
    const std::string& languageDir, const QString& name,
    const std::function<std::unique_ptr<QWidget>(const CLanguageTable&)>& make,
    const std::function<void(QWidget&, const QString&)>& more = {})
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, suffix] : languages) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(languageDir + "/" + LanguageFileName(language)));
        SetUpLanguage(*app, language);
        std::unique_ptr<QWidget> widget = make(table);
        widget->show();
        QApplication::processEvents();
        const QString shot = name + QStringLiteral("_") + QString::fromLatin1(suffix);
        const QString path = SaveScreenshot(*widget, shot);
        EXPECT_FALSE(path.isEmpty()) << shot.toStdString();
        std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
        if (more)
            more(*widget, shot);
        widget->hide();
    }
    SetUpLanguage(*app, 2);
}

} // namespace qm::ui::test
