// Brevan's default text and its settings files: the hand-typed golden, also
// under a comma-decimal locale, and Open and Save with their failures.
#include "tool_fixture.h"

#include "brevan/brevan_dialog.h"
#include "brevan/factory_settings_text.h"
#include "brevan/settings_file.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using qm::brevan::BrevanDialog;

// A file that cannot be opened gives an empty string, not an error, so callers have to check what
// they get.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Golden() { return ReadAll(BREVAN_GOLDEN); }

TEST(DefaultText, IsTheHandTypedGolden)
{
    const std::string golden = Golden();
    // Stops here when the golden file is absent or empty. The 27 lines add up to 434 bytes with
    // their CR LF ends.
    ASSERT_EQ(golden.size(), 434u);
    EXPECT_EQ(qm::brevan::DefaultFactorySettingsText(), golden);
    EXPECT_EQ(golden.rfind("InFilterSet=2\r\n", 0), 0u);
    EXPECT_TRUE(golden.ends_with("SmoothUs=400\r\n"));
}

TEST(DefaultText, IgnoresACommaDecimalLocale)
{
    const std::string root = QM_LOCALE_DIR;
    const std::string locale = root + "/de_DE.UTF-8";
    // The locale is built on the first run and found again on later ones. Where localedef cannot
    // build it, the test is skipped.
    if (!fs::exists(locale + "/LC_NUMERIC")) {
        fs::create_directories(root);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "cannot build the de_DE.UTF-8 locale";
    }
    // LOCPATH has to be set before setlocale, which looks there for the locale just built.
    ASSERT_EQ(::setenv("LOCPATH", root.c_str(), 1), 0);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    char probe[16];
    // Proves that the comma is really in force. Without this check the test could pass under a
    // point locale and show nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");
    const std::string text = qm::brevan::DefaultFactorySettingsText();
    // The C locale comes back before the comparison, so a mismatch cannot leave later tests with
    // the comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, Golden());
}

class BrevanFiles : public tooltest::ToolTest {
protected:
    // An id without a button makes findChild return null, so pass only ids the dialog has.
    void Click(BrevanDialog& dialog, int id)
    {
        dialog.findChild<QPushButton*>(QStringLiteral("idc%1").arg(id))->click();
    }
    QTemporaryDir files_;
};

TEST_F(BrevanFiles, DefaultButtonShowsTheDefaultText)
{
    BrevanDialog dialog;
    Click(dialog, 1006);
    EXPECT_EQ(dialog.SettingsText().toStdString(), Golden());
    // The editor counts a line break as one character where the file has CR LF, so 27 lines turn
    // 434 bytes into 407 characters.
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("idc1008"))->toPlainText().size(), 434 - 27);
}

// Run as nobody when root, since root may write anywhere.
TEST_F(BrevanFiles, SaveIntoAnUnwritableFolderFailsAndOpenNeedsWriteAccess)
{
    // The child runs this same test with another user id, so it skips this branch and does the
    // real work below. The path names the parent's pid because /proc/self would mean setpriv
    // itself.
    if (::geteuid() == 0) {
        const std::string command =
            "setpriv --reuid=nobody --regid=nogroup --clear-groups /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_filter=BrevanFiles.SaveIntoAnUnwritableFolderFailsAndOpenNeedsWriteAccess 2>&1";
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string output;
        char chunk[512];
        while (std::fgets(chunk, sizeof chunk, child) != nullptr)
            output += chunk;
        const int status = ::pclose(child);
        // Without the test banner the program did not start at all, which says nothing about
        // saving, so it counts as a skip.
        if (output.find("[==========]") == std::string::npos)
            GTEST_SKIP() << "the test program cannot run as nobody: " << output;
        EXPECT_EQ(status, 0) << output;
        // A zero exit status alone would also fit a run that skipped the test, so the summary must
        // show one passed.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    const QString folder = files_.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString readOnly = files_.filePath(QStringLiteral("read-only.ini"));
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is on file
        // before the mode changes.
        std::ofstream(readOnly.toStdString()) << "A=1\r\n";
    }
    ASSERT_EQ(::chmod(readOnly.toLocal8Bit().constData(), 0444), 0);
    // Without write permission on the folder no file can be created in it, neither the target nor
    // a temporary.
    ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0555), 0);

    BrevanDialog dialog;
    Click(dialog, 1006);
    const QString title = dialog.windowTitle();
    const QString target = folder + QStringLiteral("/x.ini");
    prompts_.QueueAnswer(target);
    Click(dialog, 1103);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("文件保存失败!")});
    EXPECT_EQ(dialog.windowTitle(), title);
    // Hidden entries are listed too, so a leftover of the failed save would show whatever its
    // name.
    EXPECT_TRUE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());

    prompts_.QueueAnswer(readOnly);
    Click(dialog, 1102);
    EXPECT_EQ(MessageTexts().back(), QStringLiteral("文件打开失败!"));
    EXPECT_EQ(dialog.SettingsText().toStdString(), Golden());
    ::chmod(folder.toLocal8Bit().constData(), 0755);
}

TEST_F(BrevanFiles, OpenCancelShowsThePathTitle)
{
    BrevanDialog dialog;
    prompts_.QueueCancel();
    Click(dialog, 1102);
    // The title takes its path form with nothing after the dash, and cancelling brings up no
    // message.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brevan 厂商设置 - "));
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    QTemporaryDir files;
    const std::string old = files.filePath(QStringLiteral("old.ini")).toStdString();
    ASSERT_TRUE(qm::brevan::SaveSettingsFile(old, "A=1\r\n"));
    EXPECT_EQ(ReadAll(old), "A=1\r\n");
    // The first save creates the file and this one replaces it, which covers both ways of choosing
    // the mode.
    ASSERT_TRUE(qm::brevan::SaveSettingsFile(old, "B=2\r\n"));
    EXPECT_EQ(ReadAll(old), "B=2\r\n");
    // A folder where the file should go: the rename fails.
    const std::string blocked = files.filePath(QStringLiteral("blocked.ini")).toStdString();
    // A plain file cannot be renamed over a folder, so the save fails at its last step, with the
    // temporary already written.
    fs::create_directories(blocked + "/inside");
    EXPECT_FALSE(qm::brevan::SaveSettingsFile(blocked, "C=3\r\n"));
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    // The two entries are old.ini and blocked.ini. A temporary left behind would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(files.path().toStdString()), fs::directory_iterator()), 2);
    std::string bytes;
    EXPECT_TRUE(qm::brevan::ReadSettingsFile(old, bytes));
    EXPECT_EQ(bytes, "B=2\r\n");
    EXPECT_FALSE(qm::brevan::ReadSettingsFile(files.filePath(QStringLiteral("missing.ini")).toStdString(), bytes));
}

} // namespace
