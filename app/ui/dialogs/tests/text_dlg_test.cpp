// The text dialog offscreen: its list of families, its limits and refusals,
// the keys of its text field, and its screenshots in English and Chinese.
#include "dialogs/text_dlg.h"
#include "dialog_testing/dialog_screenshots.h"

#include "dialog_testing/dialog_driver.h"
#include "path2d/font_catalog.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "qtkit/program_locale.h"
#include "qtkit/screenshot.h"
#include "settings/settings_globals.h"
#include "test_fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace qm::ui {
namespace {

// A bitmap-only font, which the list must leave out.
constexpr const char* kBitmapFont = R"(STARTFONT 2.1
FONT -misc-QmBitmapOnly-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 4
FAMILY_NAME "QmBitmapOnly"
FONT_ASCENT 8
FONT_DESCENT 0
DEFAULT_CHAR 65
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
ENDFONT
)";

// Gives a catalog over the test fonts plus, if named, one extra font file. It returns a value, so
// gtest's fatal ASSERT macros cannot be used here: a missing font is recorded and the work goes
// on, while a failed config gives null, which callers must check.
std::unique_ptr<FontCatalog> TestCatalog(const std::string& language, const std::string& extraFont = {})
{
    for (const std::string& f : testfonts::MissingFiles())
        ADD_FAILURE() << "missing test font " << f;
    FcConfig* config = testfonts::MakeConfig();
    if (config == nullptr) {
        ADD_FAILURE() << "fontconfig cannot take the test fonts";
        return nullptr;
    }
    if (!extraFont.empty()) {
        EXPECT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(extraFont.c_str())));
    }
    auto catalog = std::make_unique<FontCatalog>(config, language);
    // Drops this function's own reference; the returned catalog has to keep working after it.
    FcConfigDestroy(config);
    return catalog;
}

// Tells whether fontconfig itself finds the family in the file. The fresh config has no system
// fonts and the empty pattern matches everything, so a hit can come only from this file. Only a
// font's first family name is compared.
bool ConfigHasFamily(const std::string& file, const char* family)
{
    FcConfig* config = FcConfigCreate();
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(name)) == family)
            found = true;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

class TextDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are the keys whose texts the tests below expect as "T:" plus the key, the two
        // refusal messages included.
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"),
                                            {"TextTitle", "Font", "FontHeight", "TextContent", "FontSpace", "Ok",
                                             "Cancel", "NotANumber", "TextTooLong"}));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
        catalog = TestCatalog("en");
        ASSERT_TRUE(catalog);
        settings.fontName = "DejaVu Sans";
    }

    // The dialog shows the settings it is made with and writes them back on OK, so a test sets
    // them before this call and reads the fixture's copy after the click. The fixture outlives the
    // returned dialog, which a test holds as a local.
    std::unique_ptr<CTextDlg> Open()
    {
        auto dialog = std::make_unique<CTextDlg>(settings, catalog->Families(), nullptr, &table);
        dialog->show();
        return dialog;
    }

    static QPlainTextEdit& TextField(CTextDlg& dialog) { return *dialog.Control<QPlainTextEdit>(CTextDlg::kText); }
    static QComboBox& FontList(CTextDlg& dialog) { return *dialog.Control<QComboBox>(CTextDlg::kFont); }

    qm::test::TempFolder folder;
    CLanguageTable table;
    std::unique_ptr<FontCatalog> catalog;
    TextSettings settings;
    // Collects the message requests, so a refusal can be checked by count and text.
    MessageRecorder messages;
};

TEST_F(TextDlgTest, ShowsTheSettingsTranslatedWithTheFamilyPreselected)
{
    settings.fontName = "dejavu SANS";
    settings.fontHeight = 0.25f;
    // The space limit follows the corrected height: 0.25 is raised to 1.0, and minus half of that
    // is -0.5. From the raw height it would be -0.125.
    settings.fontSpace = -7.0f;
    settings.content = "A\r\nB";
    auto dialog = Open();
    DialogDriver driver(*dialog);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlg191"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("T:TextTitle"));
    for (QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("T:"))) << label->text().toStdString();
    EXPECT_EQ(driver.Text(1), QStringLiteral("T:Ok"));
    EXPECT_EQ(driver.Text(2), QStringLiteral("T:Cancel"));
    EXPECT_EQ(driver.Text(CTextDlg::kFont), QStringLiteral("DejaVu Sans")) << "found without regard to case";
    EXPECT_EQ(driver.Text(CTextDlg::kHeight), QStringLiteral("1.0"));
    EXPECT_EQ(driver.Text(CTextDlg::kSpace), QStringLiteral("-0.5")) << "at least minus half the height";
    EXPECT_EQ(TextField(*dialog).toPlainText(), QStringLiteral("A\nB"));

    // An unknown family falls back to the first entry, not to an empty choice.
    settings.fontName = "No Such Family";
    auto second = Open();
    EXPECT_EQ(FontList(*second).currentIndex(), 0);
}

TEST_F(TextDlgTest, FamilyListHoldsEachOutlineFamilyOnceInCollationOrder)
{
    const std::string bdf = folder.File("bitmap.bdf");
    // The stream is a temporary, closed at the end of this statement, so the font is complete on
    // disk before fontconfig reads it.
    std::ofstream(bdf) << kBitmapFont;
    // Without this check the family could be missing from the list just because fontconfig failed
    // to read the file, and the test would pass without proving the filter.
    ASSERT_TRUE(ConfigHasFamily(bdf, "QmBitmapOnly")) << "fontconfig reads the bitmap font";
    catalog = TestCatalog("en", bdf);
    ASSERT_TRUE(catalog);
    auto dialog = Open();
    const QComboBox& list = FontList(*dialog);
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.itemText(i));
    EXPECT_EQ(names.count(QStringLiteral("DejaVu Sans")), 1);
    EXPECT_EQ(names.count(QStringLiteral("QmBitmapOnly")), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("FreeSans"),
                                  QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Micro Hei Mono")}));
}

TEST_F(TextDlgTest, NumbersAreHeldToTheirLimitsAndNonNumbersRefused)
{
    struct Case {
        const char* height;
        const char* space;
        bool taken;
        float storedHeight, storedSpace;
    };
    // Height is held between 1 and 10000: 0.5 becomes 1 and 20000 becomes 10000. Space goes no
    // lower than minus half the height, so 100 with -80 gives -50, and 500 comes down to 100.
    // Infinity, nan, the overflowing 1e999 and a decimal comma are refused instead of limited, and
    // the 40 and 2 set before the case stay.
    const Case cases[] = {
        {"0.5", "0", true, 1.0f, 0.0f},          {"100", "-80", true, 100.0f, -50.0f},
        {"12.5", "7.25", true, 12.5f, 7.25f},    {"20000", "0", true, 10000.0f, 0.0f},
        {"10", "500", true, 10.0f, 100.0f},      {"abc", "0", false, 40.0f, 2.0f},
        {"inf", "0", false, 40.0f, 2.0f},        {"100", "1e999", false, 40.0f, 2.0f},
        {"100", "nan", false, 40.0f, 2.0f},      {"12,5", "0", false, 40.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " / " + c.space);
        settings = {"DejaVu Sans", "Old", 40.0f, 2.0f};
        messages.Clear();
        auto dialog = Open();
        DialogDriver driver(*dialog);
        driver.SetText(CTextDlg::kHeight, QString::fromUtf8(c.height));
        driver.SetText(CTextDlg::kSpace, QString::fromUtf8(c.space));
        TextField(*dialog).setPlainText(QStringLiteral("New"));
        driver.Click(1);
        EXPECT_EQ(settings.fontHeight, c.storedHeight);
        EXPECT_EQ(settings.fontSpace, c.storedSpace);
        EXPECT_EQ(settings.content, c.taken ? "New" : "Old");
        // Rejected is also the result of a dialog that has not finished, so the visibility check
        // is what shows that a refusal left it open.
        EXPECT_EQ(driver.Result(), c.taken ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(driver.Visible(), !c.taken);
        if (c.taken) {
            EXPECT_TRUE(messages.Requests().empty());
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u);
            // The table keeps a rule: a refused case with height 100 has its bad number in the
            // space, any other in the height. A new refused case has to follow it, or the wrong
            // field name is expected here.
            const QString field = std::string(c.height) == "100" ? QStringLiteral("T:FontSpace") : QStringLiteral("T:FontHeight");
            EXPECT_EQ(messages.Requests()[0].text, field + QStringLiteral(": T:NotANumber"));
        }
    }
}

TEST_F(TextDlgTest, TextIsStoredNormalisedWithCrLfAndUpTo253Units)
{
    struct Case {
        QString typed;
        bool taken;
        std::string stored;
    };
    const QString e = QStringLiteral("e") + QChar(0x0301); // e and a combining acute
    // The limit counts UTF-16 units after composing, with a break as CR LF. 251 + 2 + 1 is 254 and
    // refused; 250 + 2 + 1 is 253 and taken. 252 plus e and its accent is typed as 254 units but
    // composes to 253. Its stored text has 254 bytes, so bytes are not what is counted.
    const Case cases[] = {
        {QString(253, QLatin1Char('x')), true, std::string(253, 'x')},
        {QString(254, QLatin1Char('x')), false, "Old"},
        {QString(251, QLatin1Char('x')) + QStringLiteral("\ny"), false, "Old"}, // the break counts two
        {QString(250, QLatin1Char('x')) + QStringLiteral("\ny"), true, std::string(250, 'x') + "\r\ny"},
        {QString(252, QLatin1Char('x')) + e, true, std::string(252, 'x') + "\xC3\xA9"},
        {QStringLiteral("A\nB\n"), true, "A\r\nB\r\n"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), true, "\xF0\x9F\x98\x80"}, // one character, two units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(12).toStdString() + " ... " + std::to_string(c.typed.size()));
        settings = {"DejaVu Sans", "Old", 40.0f, 2.0f};
        messages.Clear();
        auto dialog = Open();
        TextField(*dialog).setPlainText(c.typed);
        DialogDriver(*dialog).Click(1);
        EXPECT_EQ(settings.content, c.stored);
        if (c.taken) {
            EXPECT_TRUE(messages.Requests().empty());
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u);
            EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:TextTooLong"));
            EXPECT_EQ(settings.fontHeight, 40.0f) << "nothing is stored";
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

TEST_F(TextDlgTest, EnterTakesTheDialogCtrlEnterBreaksTheLineTabMovesOn)
{
    auto dialog = Open();
    QPlainTextEdit& text = TextField(*dialog);
    text.setFocus();
    // Moves behind the default content "Text", so that the new line is appended.
    text.moveCursor(QTextCursor::End);
    QTest::keyClick(&text, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&text, QStringLiteral("2"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Text\n2"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(&text, Qt::Key_Tab);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Text\n2")) << "Tab types nothing";
    // Asks the dialog, not the application, for its focus widget, which works even when the window
    // is not active.
    EXPECT_EQ(dialog->focusWidget(), dialog->Control<QWidget>(CTextDlg::kSpace));
    text.setFocus();
    // Plain Enter accepts from inside the text field, where Ctrl+Return above made a break; that
    // break is stored as CR LF.
    QTest::keyClick(&text, Qt::Key_Enter);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings.content, "Text\r\n2");
}

TEST_F(TextDlgTest, CancelAndEscapeStoreNothing)
{
    const TextSettings before{"DejaVu Sans", "Old", 40.0f, 2.0f};
    for (bool escape : {false, true}) {
        settings = before;
        auto dialog = Open();
        DialogDriver driver(*dialog);
        driver.SetText(CTextDlg::kHeight, QStringLiteral("80"));
        driver.Choose(CTextDlg::kFont, 1);
        TextField(*dialog).setPlainText(QStringLiteral("New"));
        if (escape)
            driver.PressEscape();
        else
            driver.Click(2);
        EXPECT_EQ(driver.Result(), QDialog::Rejected);
        EXPECT_EQ(settings.fontName, before.fontName);
        EXPECT_EQ(settings.content, before.content);
        EXPECT_EQ(settings.fontHeight, before.fontHeight);
    }
    settings = before;
    auto dialog = Open();
    DialogDriver driver(*dialog);
    // The same choice followed by OK stores the second family, which shows that choosing does
    // reach the dialog and that cancelling is what dropped it above.
    driver.Choose(CTextDlg::kFont, 1);
    driver.Click(1);
    EXPECT_EQ(settings.fontName, "FreeSans");
}

TEST(Screenshots, TextDialogInEnglishAndChinese)
{
    // The language is a global, so it is kept here and put back at the end. A failed ASSERT inside
    // the lambda leaves only the lambda, so the restoring line still runs.
    const std::int32_t uiLanguage = g_SysConfig.Language;
    ForEachScreenshotLanguage(QM_LANGUAGE_DIR, [](const CLanguageTable& table, int language, const char* name) {
        g_SysConfig.Language = language;
        auto catalog = TestCatalog(FontCatalog::LanguageTag(language));
        ASSERT_TRUE(catalog);
        TextSettings settings;
        settings.fontName = "DejaVu Sans";
        settings.content = "Quillmark\r\n" + std::string(language == 1 ? "激光雕刻" : "Laser");
        // Declared after the settings and the catalog it is made from, so it is destroyed before
        // them.
        CTextDlg dialog(settings, catalog->Families(), nullptr, &table);
        dialog.show();
        QApplication::processEvents();
        std::string text;
        // This text belongs to a refusal message and is not in the picture, so its presence in the
        // table is checked directly.
        ASSERT_EQ(table.GetDialogText("TextTooLong", text), 1);
        SaveCheckedScreenshot(dialog, QStringLiteral("text_dialog"), name);
        dialog.reject();
    });
    g_SysConfig.Language = uiLanguage;
}

} // namespace
} // namespace qm::ui
