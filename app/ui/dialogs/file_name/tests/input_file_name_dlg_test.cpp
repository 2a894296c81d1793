// The controller file-name rules and the dialog that asks for a name: typed
// text per control to the stored name, refusals, Cancel and Escape, the
// translation, and screenshots in English and Chinese.
#include "file_name/controller_file_name.h"
#include "file_name/input_file_name_dlg.h"

#include "dialog_testing/dialog_driver.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qm::ui {
namespace {

// Covers the path, ending, letter case and length rules together.
TEST(ControllerProgramName, NameOfALocalWorkFile)
{
    // The first name is lower-cased and cut from 15 to 8 bytes. An ending of .la is kept, and a
    // file called only .las gives an empty name. In the last case the 3-byte character would
    // occupy bytes 7 to 9, counted from 0, so the cut at 8 moves back to 7 and drops it whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Signboard_Large.LAS", "signboar"},
        {"a.las", "a"},
        {"/x/job1.la", "job1.la"},
        {"JOB2.Las", "job2"},
        {"/x/.las", ""},
        {"/x/x\\y.las", "x\\y"},
        {"/d/\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97.las", "\xE4\xB8\xAD\xE6\x96\x87"}, // 9 bytes cut to 6
        {"/d/abcdefg\xE4\xB8\xAD.las", "abcdefg"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ControllerNameForFile(path), name) << path;
}

TEST(ControllerProgramName, WhatTheControllerIsSent)
{
    // The two Chinese characters take 6 bytes and fit. The string with a zero byte is built with
    // an explicit length of 3; otherwise it would end at the zero and pass as a plain a.
    const std::pair<std::string, bool> cases[] = {
        {"job1", true}, {"signboar", true}, {"\xE4\xB8\xAD\xE6\x96\x87", true}, {"", false},
        {"ninebytes", false}, {"a/b", false}, {"x\\y", false}, {"tab\tx", false}, {std::string("a\0b", 3), false},
        {"del\x7F", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(IsControllerFileName(name), ok) << name;
}

// Gives the dialog tests a table of marked texts, so that any text starting with T: is known to be
// translated, and a recorder for the messages.
class FileNameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"),
                                            {"InputFileName", "FileName", "Ok", "Cancel", "FileNameInvalid"}));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    MessageRecorder messages;
};

// Sets each text by code, so the check in accept is tested rather than the validator, and then
// presses OK.
TEST_F(FileNameDialogTest, TypedTextBecomesTheNameOrIsRefused)
{
    struct Case {
        QString typed;
        bool accepted;
        std::string stored;
    };
    // An empty field is accepted and stores an empty name. Three Chinese characters are refused
    // although they are few, because they take 9 bytes.
    const Case cases[] = {
        {QStringLiteral("job1"), true, "job1"},
        {QStringLiteral("signboar"), true, "signboar"},
        {QString(), true, ""},
        {QStringLiteral("中文"), true, "\xE4\xB8\xAD\xE6\x96\x87"},
        {QStringLiteral("ninebytes"), false, "old"},
        {QStringLiteral("中文字"), false, "old"},
        {QStringLiteral("a/b"), false, "old"},
        {QStringLiteral("x\\y"), false, "old"},
        {QStringLiteral("a\nb"), false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.Clear();
        CInputFileNameDlg dialog(nullptr, &table);
        // A starting name that no case types, so old after a refusal proves that nothing was
        // stored.
        dialog.m_FileName = "old";
        dialog.show();
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(CInputFileNameDlg::kNameEdit), QStringLiteral("old"));
        driver.SetText(CInputFileNameDlg::kNameEdit, c.typed);
        driver.Click(1);
        EXPECT_EQ(dialog.m_FileName, c.stored);
        EXPECT_EQ(driver.Result() == QDialog::Accepted, c.accepted);
        // A refusal must leave the dialog open, an accepted name must close it.
        EXPECT_EQ(driver.Visible(), !c.accepted);
        // An ASSERT, because the message is indexed below and an empty list would be read out of
        // range.
        ASSERT_EQ(messages.Requests().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:FileNameInvalid"));
            // Without an active window there is no focus widget at all, so that situation is
            // allowed as well.
            EXPECT_TRUE(dialog.Control<QLineEdit>(CInputFileNameDlg::kNameEdit)->hasFocus() ||
                        QApplication::focusWidget() == nullptr);
        }
    }
}

// Sends real key events, unlike the test above, so the validator sees each character.
TEST_F(FileNameDialogTest, TypingStopsAtTheRule)
{
    CInputFileNameDlg dialog(nullptr, &table);
    dialog.show();
    auto* edit = dialog.Control<QLineEdit>(CInputFileNameDlg::kNameEdit);
    edit->setFocus();
    // The slash is dropped and typing goes on after it; i, j and k are dropped because 8 bytes are
    // already there.
    QTest::keyClicks(edit, QStringLiteral("ab/cdefghijk"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefgh"));
    // Return in the field must act as OK and store what is left.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_FileName, "abcdefgh");
}

// Both ways of leaving are tried with a changed field, so a store on either one would show up as
// other.
TEST_F(FileNameDialogTest, CancelAndEscapeKeepTheName)
{
    for (const bool escape : {false, true}) {
        CInputFileNameDlg dialog(nullptr, &table);
        dialog.m_FileName = "keep";
        dialog.show();
        DialogDriver driver(dialog);
        driver.SetText(CInputFileNameDlg::kNameEdit, QStringLiteral("other"));
        if (escape)
            driver.PressEscape();
        else
            driver.Click(2);
        EXPECT_EQ(driver.Result(), QDialog::Rejected);
        EXPECT_EQ(dialog.m_FileName, "keep");
    }
}

TEST_F(FileNameDialogTest, EveryTextIsTranslatedAndTheBindingsNameTheControls)
{
    CInputFileNameDlg dialog(nullptr, &table);
    dialog.show();
    // The object name is dlg followed by the resource id.
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg212"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("T:InputFileName"));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("T:"))) << label->text().toStdString();
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_TRUE(button->text().startsWith(QStringLiteral("T:"))) << button->text().toStdString();
    // Looks up each bound id among the dialog's controls, so a row without an edit field fails
    // here.
    for (const auto& binding : CInputFileNameDlg::Bindings())
        EXPECT_NE(dialog.Control<QLineEdit>(binding.id), nullptr);
}

// Reads the real language files, whereas the other tests use marked texts.
TEST(FileNameDialogKeys, EveryKeyHasATextInAllThreeFiles)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + file)) << file;
        std::string text;
        // Labels and buttons are looked up as control texts and the refusal as a dialog text, so
        // the two kinds need separate calls.
        for (const char* key : {"InputFileName", "FileName", "Ok", "Cancel"})
            EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << key;
        EXPECT_EQ(table.GetDialogText("FileNameInvalid", text), 1) << file;
    }
}

// Opens the dialog with the real tables and saves one picture per language.
TEST(Screenshots, FileNameDialogInEnglishAndChinese)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // Language number 2 is English and 1 is Chinese.
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, name] : languages) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + LanguageFileName(language)));
        // Changes the language of the whole application, so it comes before the dialog is built.
        SetUpLanguage(*app, language);
        CInputFileNameDlg dialog(nullptr, &table);
        dialog.m_FileName = "job1";
        dialog.show();
        // Runs the event loop for a moment so that the window can be laid out and painted before
        // it is captured.
        QTest::qWait(100);
        // The platform name is part of the picture's name, which keeps runs on different Qt
        // platforms apart.
        const QString path = SaveScreenshot(
            dialog, QStringLiteral("input_file_name_%1_%2").arg(QString::fromLatin1(name), QGuiApplication::platformName()));
        EXPECT_FALSE(path.isEmpty());
        std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
    }
    // Returns the application to English, since the loop ends with Chinese and later tests share
    // the same application.
    SetUpLanguage(*app, 2);
}

} // namespace
} // namespace qm::ui
