/*
 * Tests the language table through temporary files, from section look-up and encoding detection to
 * window translation, and compares the shipped language files with each other. Most tests load a
 * small file text through Loaded and query the resulting table. The expectations fix the crossing
 * of the file's [Control] and [Dialog] sections: texts under [Dialog] are found with
 * GetControlText, those under [Control] with GetDialogText.
 */
#include "language/language_table.h"

#include "inifile/ini_file.h"
#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::test::TempFolder;
using qm::test::WriteAll;

// Every section holds one key of its own; "Dialog" and "Control" cross.
const char kFile[] =
    "[Info]\r\nSoftTitle=Title\r\n"
    "[Menu]\r\nFile=&File\r\n"
    "[StatusPrompt]\r\nNew=Create\r\n"
    "[TooltipPrompt]\r\nOpen=Open a file\r\n"
    "[Control]\r\nWorkModeCut=Cut\r\n"
    "[Dialog]\r\n"
    "Ok=OK\r\n"
    " \tCancel \t= Stop it\r\n"
    "   = no key\r\n"
    "Ok=second\r\n"
    "Percent=%s%n\r\n"
    "Empty=\r\n";

// The table keeps its own copies of the texts, so it stays usable after the file it was read from
// is gone.
CLanguageTable Loaded(const std::string& text)
{
    TempFolder folder;
    WriteAll(folder.File("lang.ini"), text);
    CLanguageTable table;
    // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that return
    // void.
    EXPECT_TRUE(table.LoadFile(folder.File("lang.ini")));
    return table;
}

TEST(LanguageTable, LooksUpEachSectionInItsTable)
{
    const CLanguageTable table = Loaded(kFile);
    using Getter = int (CLanguageTable::*)(std::string, std::string&) const;
    // A row with hit 0 expects its own key back as the text. "Empty" differs from a miss: the key
    // exists, so the result is 1 with an empty text.
    const struct {
        Getter get;
        const char* key;
        int hit;
        const char* text;
    } cases[] = {
        {&CLanguageTable::GetInfoText, "SoftTitle", 1, "Title"},
        {&CLanguageTable::GetMenuText, "File", 1, "&File"},
        {&CLanguageTable::GetStatusPrompt, "New", 1, "Create"},
        {&CLanguageTable::GetTooltipPrompt, "Open", 1, "Open a file"},
        {&CLanguageTable::GetTooltipPrompt, "New", 0, "New"},
        {&CLanguageTable::GetDialogText, "WorkModeCut", 1, "Cut"},   // file section Control
        {&CLanguageTable::GetControlText, "WorkModeCut", 0, "WorkModeCut"},
        {&CLanguageTable::GetControlText, "Ok", 1, "OK"},           // file section Dialog, first wins
        {&CLanguageTable::GetDialogText, "Ok", 0, "Ok"},
        {&CLanguageTable::GetControlText, "ok", 0, "ok"},           // case-sensitive
        {&CLanguageTable::GetControlText, "Cancel", 1, "Stop it"},  // padded key
        {&CLanguageTable::GetControlText, "Percent", 1, "%s%n"},    // after a line without a key
        {&CLanguageTable::GetControlText, "Empty", 1, ""},
        {&CLanguageTable::GetMenuText, "Missing", 0, "Missing"},
    };
    for (const auto& c : cases) {
        // The filler shows that the getter writes `text` on a miss too; without it, a getter that
        // left `text` alone could go unnoticed.
        std::string text = "previous";
        EXPECT_EQ((table.*c.get)(c.key, text), c.hit) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
    }
}

TEST(LanguageTable, MissingFileOrSectionLeavesTheKeys)
{
    TempFolder folder;
    WriteAll(folder.File("lang.ini"), kFile);
    CLanguageTable table;
    ASSERT_TRUE(table.LoadFile(folder.File("lang.ini")));
    // The same table is loaded a second time on purpose: after the failure "Ok" and "File", found
    // in the first file, must be gone.
    EXPECT_FALSE(table.LoadFile(folder.File("absent.ini")));
    std::string text;
    EXPECT_EQ(table.GetControlText("Ok", text), 0);
    EXPECT_EQ(text, "Ok");
    EXPECT_EQ(table.GetMenuText("File", text), 0);

    // This file has bare line feeds and no [Dialog] section, so GetControlText has nothing to find
    // while the other sections still load.
    const CLanguageTable noDialogs = Loaded("[Menu]\nFile=Datei\n[Control]\nYesOut=Ja\n");
    EXPECT_EQ(noDialogs.GetControlText("Ok", text), 0);
    EXPECT_EQ(noDialogs.GetMenuText("File", text), 1);
    EXPECT_EQ(noDialogs.GetDialogText("YesOut", text), 1);
}

TEST(LanguageTable, DecodesGbkAndUtf8Files)
{
    // The first value's bytes C8 B7 would pass as a two-byte UTF-8 sequence, but B6 cannot start
    // one, so the check fails and the file is read as GBK.
    const std::string gbk = "[Dialog]\r\nOk=\xC8\xB7\xB6\xA8\r\n[Control]\r\nWorkModeCut=\xC7\xD0\xB8\xEE\r\nBad=\x81\r\n";
    const std::string utf8 = "\xEF\xBB\xBF[Dialog]\r\nOk=\xE7\xA1\xAE\xE5\xAE\x9A\r\n[Control]\r\nWorkModeCut=\xE5\x88\x87\xE5\x89\xB2\r\n";
    // Both encodings must end in the same UTF-8 texts, whichever path LoadFile takes.
    for (const std::string& file : {gbk, utf8}) {
        const CLanguageTable table = Loaded(file);
        std::string text;
        EXPECT_EQ(table.GetControlText("Ok", text), 1);
        EXPECT_EQ(text, "\xE7\xA1\xAE\xE5\xAE\x9A");
        EXPECT_EQ(table.GetDialogText("WorkModeCut", text), 1);
        EXPECT_EQ(text, "\xE5\x88\x87\xE5\x89\xB2");
    }
    std::string text;
    // 81 is a GBK lead byte with nothing after it in the value, so the conversion yields exactly
    // one U+FFFD.
    EXPECT_EQ(Loaded(gbk).GetDialogText("Bad", text), 1);
    EXPECT_EQ(text, "\xEF\xBF\xBD");
}

TEST(LanguageTable, LanguageSettingChoosesTheFile)
{
    // 0 and 7 match no case of the switch and so show that an unexpected setting falls back to the
    // Chinese file.
    const struct {
        int language;
        const char* file;
    } cases[] = {{0, "lang_chinese.ini"}, {1, "lang_chinese.ini"}, {2, "lang_english.ini"},
                 {3, "lang_otherLanguage.ini"}, {7, "lang_chinese.ini"}};
    for (const auto& c : cases)
        EXPECT_STREQ(LanguageFileName(c.language), c.file) << c.language;
}

// A window held in memory. Its children are stored by value, and ForEachChild visits only the
// direct ones, so any deeper descent would have to come from TranslateWindow.
class FakeWindow : public LanguageWindow {
public:
    explicit FakeWindow(std::string text) : text_(std::move(text)) {}
    std::string WindowText() const override { return text_; }
    void SetWindowText(const std::string& text) override { text_ = text; }
    void ForEachChild(const std::function<void(LanguageWindow&)>& visit) override
    {
        for (FakeWindow& child : children_)
            visit(child);
    }
    std::string text_;
    std::vector<FakeWindow> children_;
};

TEST(LanguageTable, TranslatesAWindowAndItsDirectChildren)
{
    const CLanguageTable table = Loaded(kFile);
    FakeWindow dialog("Ok");
    // One child for each outcome: a translated text, an empty text that is skipped, a text without
    // an entry that stays, and a translated one with a child of its own.
    dialog.children_ = {FakeWindow("Cancel"), FakeWindow(""), FakeWindow(">>"), FakeWindow("Percent")};
    dialog.children_[3].children_ = {FakeWindow("Ok")};
    table.TranslateWindow(dialog);
    EXPECT_EQ(dialog.text_, "OK");
    EXPECT_EQ(dialog.children_[0].text_, "Stop it");
    EXPECT_EQ(dialog.children_[1].text_, "");
    EXPECT_EQ(dialog.children_[2].text_, ">>");
    EXPECT_EQ(dialog.children_[3].text_, "%s%n");
    // "Ok" has a translation, so its unchanged text proves that grandchildren are not reached.
    EXPECT_EQ(dialog.children_[3].children_[0].text_, "Ok");
}

TEST(LanguageTable, PercentInATextStaysLiteralInAMessage)
{
    const CLanguageTable table = Loaded(kFile);
    std::string text;
    ASSERT_EQ(table.GetControlText("Percent", text), 1);
    // The text is joined on and never used as a format string, so "%s%n" comes through unchanged.
    EXPECT_EQ(TextWithClockTime(text, 3723), "%s%n:01:02:03");
    // 360000 / 3600 = 100: padding to two digits does not cut a third one off.
    EXPECT_EQ(TextWithClockTime("Work time", 360000), "Work time:100:00:00");
}

// The English file sets the reference: each of its keys must be found in the Chinese and the other
// file. The test does not notice keys that exist only in one of those two.
TEST(LanguageTable, ShippedFilesHoldTheSameKeys)
{
    const std::string folder = QM_LANGUAGE_DIR;
    CLanguageTable chinese;
    CLanguageTable other;
    ASSERT_TRUE(chinese.LoadFile(folder + "/lang_chinese.ini"));
    ASSERT_TRUE(other.LoadFile(folder + "/lang_otherLanguage.ini"));
    std::string text;
    EXPECT_EQ(chinese.GetControlText("Ok", text), 1);
    EXPECT_EQ(text, "\xE7\xA1\xAE\xE5\xAE\x9A");

    using Getter = int (CLanguageTable::*)(std::string, std::string&) const;
    // Pairs each section name in the file with the getter that serves it; the last two rows carry
    // the crossing and must change together with LoadFile.
    const struct {
        const char* section;
        Getter get;
    } sections[] = {{"Info", &CLanguageTable::GetInfoText},           {"Menu", &CLanguageTable::GetMenuText},
                    {"StatusPrompt", &CLanguageTable::GetStatusPrompt}, {"TooltipPrompt", &CLanguageTable::GetTooltipPrompt},
                    {"Control", &CLanguageTable::GetDialogText},     {"Dialog", &CLanguageTable::GetControlText}};
    // Read through CIniFile directly, because the test needs the list of keys in each section and
    // not single look-ups.
    CIniFile english;
    english.SetPathName((folder + "/lang_english.ini").c_str());
    for (const auto& s : sections) {
        std::vector<std::string> keys;
        english.GetKeyNames(s.section, &keys);
        // Without this check, a section that yields no keys would let the loop below pass without
        // comparing anything.
        EXPECT_FALSE(keys.empty()) << s.section;
        for (const std::string& key : keys) {
            EXPECT_EQ((chinese.*s.get)(key, text), 1) << s.section << "/" << key;
            EXPECT_EQ((other.*s.get)(key, text), 1) << s.section << "/" << key;
        }
    }
}

} // namespace
