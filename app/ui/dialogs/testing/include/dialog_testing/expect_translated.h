// Checks of the translation-coverage tests: every title, label, button and
// group title of a widget's tree is a marked translation ("T:", from a file
// of WriteMarkedLanguageFile), except the literal button texts ">", ">>"
// and "..."; and every key has a text in the three shipped language files.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "language/language_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::ui {

inline void ExpectEveryTextTranslated(QWidget& root)
{
    auto marked = [](const QString& text) {
        return text.startsWith(QStringLiteral("T:")) || text == QStringLiteral(">") ||
               text == QStringLiteral(">>") || text == QStringLiteral("...");
    };
    EXPECT_TRUE(marked(root.windowTitle())) << root.windowTitle().toStdString();
    for (QLabel* label : root.findChildren<QLabel*>())
        EXPECT_TRUE(marked(label->text())) << label->text().toStdString();
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        EXPECT_TRUE(marked(button->text())) << button->text().toStdString();
    for (QGroupBox* group : root.findChildren<QGroupBox*>())
        EXPECT_TRUE(marked(group->title())) << group->title().toStdString();
}

// windowKeys are looked up in the Control table, messageKeys (combo entries
// and messages) in the Dialog table.
inline void ExpectKeysInLanguageFiles(const std::string& languageDir, const std::vector<std::string>& windowKeys,
                                      const std::vector<std::string>& messageKeys)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(languageDir + "/" + file)) << file;
        std::string text;
        for (const std::string& key : windowKeys)
            EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << key;
        for (const std::string& key : messageKeys)
            EXPECT_EQ(table.GetDialogText(key, text), 1) << file << ": " << key;
    }
}

} // namespace qm::ui
