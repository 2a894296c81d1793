/*
 * Starts the application with different language files and settings and reads the resulting title,
 * menus, tips and status panes. The language is chosen at the start, so the files are written
 * before each AppRun is created. AppFolders counts the languages from 1, while the setting in
 * syscfg.ini counts from 0: English is 2 for the one and 1 for the other.
 */
#include "app_fixture.h"

#include "frame/command_ids.h"
#include "language/language_table.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

using qm::test::WriteAll;
using uitest::AppFolders;
using uitest::AppRun;

QString MenuTitle(CMainFrame& frame, const char* key)
{
    // Menu actions are named "menu" followed by the key, such as menuFile. A missing one gives an
    // empty text, so the caller's comparison fails instead of the test crashing.
    auto* action = frame.findChild<QAction*>(QStringLiteral("menu%1").arg(QString::fromLatin1(key)));
    return action != nullptr ? action->text() : QString();
}

TEST(Language, SettingPicksTheFile)
{
    // Stored 0, 1, 2 are Chinese, English, other; other values keep the default (Chinese).
    const std::pair<const char*, const char*> rows[] = {
        {"0", "zh"}, {"1", "en"}, {"2", "other"}, {"-1", "zh"}, {"98", "zh"}};
    for (const auto& [stored, mark] : rows) {
        SCOPED_TRACE(stored);
        AppFolders folders;
        // Each file carries a different title, so the window title tells which was loaded. With a
        // stored 98, for example, the title must end in " - zh", just as with 0.
        WriteAll(folders.program.File("syscfg.ini"), std::string("[BaseInfo]\r\nLanguage=") + stored + "\r\n");
        WriteAll(folders.program.File("lang_chinese.ini"), "[Info]\r\nSoftTitle=zh\r\n");
        WriteAll(folders.program.File("lang_english.ini"), "[Info]\r\nSoftTitle=en\r\n");
        WriteAll(folders.program.File("lang_otherLanguage.ini"), "[Info]\r\nSoftTitle=other\r\n");
        AppRun run(folders);
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(run.Frame().windowTitle().endsWith(QString::fromLatin1(" - ") + QString::fromLatin1(mark)))
            << run.Frame().windowTitle().toStdString();
    }
}

TEST(Language, EnglishMenusAndPromptsReadEnglish)
{
    AppFolders folders(2);
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(MenuTitle(run.Frame(), "File"), QStringLiteral("&File"));
    EXPECT_EQ(MenuTitle(run.Frame(), "Toolbar"), QStringLiteral("&Toolbar"));
    QAction* open = run.Frame().Commands().Action(cmd::kFileOpen);
    EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(open->statusTip(), QStringLiteral("Open a drawing"));
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open a drawing"));
    EXPECT_EQ(run.Frame().CompanyPane()->text(), QStringLiteral("Quillmark"));
    EXPECT_EQ(run.Frame().PositionPane()->text(), QStringLiteral("X=0.00  Y=0.00"));
}

TEST(Language, AMissingMenuKeyShowsTheKey)
{
    AppFolders folders(2);
    // This replaces the language file with one that has texts for File, View and EditBar only.
    // Toolbar and AlignBar are left out and must appear as the bare keys, without an ampersand.
    WriteAll(folders.program.File("lang_english.ini"),
             "[Info]\r\nSoftTitle=T\r\n[Menu]\r\nFile=&File\r\nView=&View\r\nEditBar=&Edit Bar\r\n");
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(MenuTitle(run.Frame(), "Toolbar"), QStringLiteral("Toolbar"));
    EXPECT_EQ(MenuTitle(run.Frame(), "View"), QStringLiteral("&View"));
    EXPECT_EQ(run.Frame().Commands().Action(cmd::kEditBar)->text(), QStringLiteral("&Edit Bar"));
    EXPECT_EQ(run.Frame().Commands().Action(cmd::kAlignBar)->text(), QStringLiteral("AlignBar"));
}

// The texts of one section of the UTF-8 source of the Chinese file.
QStringList SectionTexts(const QString& file, const QString& section)
{
    QFile in(file);
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns a list. If
    // the file does not open, the failure is recorded and the list stays empty.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList texts;
    bool inside = false;
    for (const QByteArray& raw : in.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header line decides anew, so reading stops at the next section and would
            // resume if the same section came again.
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        // Only the first equals sign splits the line: "A=b=c" gives "b=c". Lines without a sign,
        // or with nothing before it, are passed over.
        const auto eq = line.indexOf(QLatin1Char('='));
        if (inside && eq > 0)
            texts.append(line.mid(eq + 1));
    }
    return texts;
}

TEST(Language, ChineseTextsAreAllInTheUiFont)
{
    AppFolders folders(1);
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    const QFont font = QApplication::font();
    // Without the font Qt would measure a substitute, and the glyph checks would say nothing about
    // the intended one.
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        GTEST_SKIP() << "the font WenQuanYi Micro Hei is not installed";
    ASSERT_TRUE(font.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    const QFontMetrics metrics(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    const QString source = QStringLiteral(QM_SOURCE_DIR "/app/settings/language/files/lang_chinese.utf8.ini");
    int checked = 0;
    for (const QString& section : {QStringLiteral("Menu"), QStringLiteral("Info")}) {
        for (const QString& text : SectionTexts(source, section)) {
            // UCS-4 gives one value for each character, where UTF-16 would split those above
            // U+FFFF into two halves that no font contains.
            for (const uint ch : text.toUcs4()) {
                if (ch == ' ')
                    continue;
                // EXPECT lets the loop go on, so one run lists every missing character together
                // with its text.
                EXPECT_TRUE(metrics.inFontUcs4(ch)) << "U+" << std::hex << ch << " in " << text.toStdString();
                ++checked;
            }
        }
    }
    // A section that was not found would give no texts and no failures; the minimum count keeps
    // such an empty check from passing.
    EXPECT_GT(checked, 100);
    // The loaded GBK file gives the same Chinese menu text.
    EXPECT_EQ(MenuTitle(run.Frame(), "File"), QStringLiteral("文件(&F)"));
}

} // namespace
