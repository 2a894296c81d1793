// A check of the translation-coverage tests: every title, label, button and
// group title of a widget's tree is a marked translation ("T:", from a file
// of WriteMarkedLanguageFile), except the literal button texts ">", ">>"
// and "...".
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace qm::ui
