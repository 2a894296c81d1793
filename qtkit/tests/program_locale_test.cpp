/*
 * Checks settings that hold for the whole process, namely the number format and the font and Qt
 * translation chosen by SetUpLanguage, and that a widget can be saved as a PNG. The tests rely on
 * a QApplication that already exists.
 */
#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

TEST(ProgramLocale, NumbersUseThePointAfterTheTestMain)
{
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    // A null name only queries the C library's locale. It is separate from QLocale and is the one
    // snprintf follows.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
}

TEST(ProgramLocale, LanguagePicksFontAndQtTranslation)
{
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    struct Row {
        int language;
        const char* family;
        bool chinese;
    };
    // Languages 2 and 3 keep Qt's English texts, 1 and 0 bring Chinese ones, and the unknown 99
    // ends up like 0.
    for (const Row& row : {Row{2, "DejaVu Sans", false}, Row{3, "DejaVu Sans", false}, Row{1, "WenQuanYi Micro Hei", true},
                           Row{0, "WenQuanYi Micro Hei", true}, Row{99, "WenQuanYi Micro Hei", true}}) {
        SCOPED_TRACE(row.language);
        EXPECT_EQ(qm::ui::SetUpLanguage(app, row.language), QString::fromLatin1(row.family));
        EXPECT_TRUE(QApplication::font().families().contains(QString::fromLatin1(row.family)));
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        if (row.chinese)
            EXPECT_NE(cancel, QStringLiteral("Cancel"));
        else
            EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    }
    // Font and translation belong to the application and would carry over into later tests.
    qm::ui::SetUpLanguage(app, 2);
}

TEST(Screenshot, WritesAPngIntoTheFolder)
{
    QLabel label(QStringLiteral("screenshot"));
    label.resize(120, 30);
    const QString path = qm::ui::SaveScreenshot(label, QStringLiteral("qtkit_label"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_TRUE(path.endsWith(QStringLiteral("qtkit_label.png")));
}

} // namespace
