/*
 * Loads a language file into six in-memory tables of key and text pairs and answers look-ups from
 * them. LoadFile decides once per file whether the bytes are GBK, then reads section after
 * section, converting to UTF-8 where needed. The getters share one search that hands back the key
 * when no text is found, so callers have something to show even after a failed load.
 */
#include "language/language_table.h"

#include "inifile/ini_file.h"
#include "profile/file_bytes.h"
#include "profile/number_text.h"
#include "settings/settings_enums.h"
#include "language/text_decoding.h"

#include <utility>

CLanguageTable g_LanguageTable;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The first pair with exactly this key wins. On a miss `text` receives the key itself, so its old
// content never survives a call.
int Lookup(const std::vector<TextPair>& table, std::string key, std::string& text)
{
    for (const TextPair& pair : table) {
        if (pair.Key == key) {
            text = pair.Text;
            return 1;
        }
    }
    text = std::move(key);
    return 0;
}

void ReadSection(CIniFile& ini, const char* section, bool gbk, std::vector<TextPair>& table)
{
    std::vector<std::string> keys;
    ini.GetKeyNames(section, &keys);
    table.reserve(keys.size());
    for (const std::string& key : keys) {
        // The reader is asked with the key as it stands in the file; conversion comes after, since
        // a converted non-ASCII key would no longer match the file's bytes.
        std::string text = ini.GetString(section, key.c_str(), "NULL");
        if (gbk)
            table.push_back({qm::language::GbkToUtf8(key), qm::language::GbkToUtf8(text)});
        else
            table.push_back({key, std::move(text)});
    }
}

std::string TwoDigits(long long v)
{
    std::string s = qm::FormatInt(v);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

bool CLanguageTable::LoadFile(const std::string& path)
{
    // Clearing comes before the read, so a failed load leaves empty tables and not the previous
    // language's texts.
    for (auto* table : {&menu_, &statusPrompt_, &tooltipPrompt_, &control_, &dialog_, &info_})
        table->clear();
    std::string bytes;
    if (qm::ReadFileBytes(path, bytes) != qm::ReadStatus::Ok)
        return false;
    // Only a file without the UTF-8 byte order mark that also fails the UTF-8 check is taken as
    // GBK; plain ASCII passes unconverted.
    const bool gbk = bytes.substr(0, kBom.size()) != kBom && !qm::language::IsValidUtf8(bytes);

    CIniFile ini;
    ini.SetPathName(path.c_str());
    ReadSection(ini, "Info", gbk, info_);
    ReadSection(ini, "Menu", gbk, menu_);
    ReadSection(ini, "StatusPrompt", gbk, statusPrompt_);
    ReadSection(ini, "TooltipPrompt", gbk, tooltipPrompt_);
    // The two sections cross: [Control] fills the table behind GetDialogText and [Dialog] the one
    // behind GetControlText. TranslateWindow uses GetControlText, so it finds the [Dialog]
    // entries.
    ReadSection(ini, "Control", gbk, dialog_);
    ReadSection(ini, "Dialog", gbk, control_);
    return true;
}

int CLanguageTable::GetMenuText(std::string key, std::string& text) const
{
    return Lookup(menu_, std::move(key), text);
}

int CLanguageTable::GetStatusPrompt(std::string key, std::string& text) const
{
    return Lookup(statusPrompt_, std::move(key), text);
}

int CLanguageTable::GetTooltipPrompt(std::string key, std::string& text) const
{
    return Lookup(tooltipPrompt_, std::move(key), text);
}

int CLanguageTable::GetControlText(std::string key, std::string& text) const
{
    return Lookup(control_, std::move(key), text);
}

int CLanguageTable::GetDialogText(std::string key, std::string& text) const
{
    return Lookup(dialog_, std::move(key), text);
}

int CLanguageTable::GetInfoText(std::string key, std::string& text) const
{
    return Lookup(info_, std::move(key), text);
}

void CLanguageTable::TranslateWindow(LanguageWindow& window) const
{
    const auto translate = [this](LanguageWindow& w) {
        const std::string current = w.WindowText();
        if (current.empty())
            return;
        std::string text;
        if (GetControlText(current, text))
            w.SetWindowText(text);
    };
    translate(window);
    window.ForEachChild(translate);
}

const char* LanguageFileName(int language)
{
    switch (language) {
    case LANGUAGE_ENGLISH:
        return "lang_english.ini";
    case LANGUAGE_OTHER:
        return "lang_otherLanguage.ini";
    default:
        return "lang_chinese.ini";
    }
}

// Negative times count as 0, and hours do not wrap at a day. 3723 seconds give 3723 / 3600 = 1, 62
// % 60 = 2 and 3723 % 60 = 3, hence ":01:02:03".
std::string TextWithClockTime(const std::string& text, long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    return text + ":" + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}
