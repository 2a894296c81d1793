// The language table: the texts of captions, menus, prompts, list entries and
// messages, looked up by key in six tables filled from a language file.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TextPair {
    std::string Key;
    std::string Text;
};

// What TranslateWindow needs of a window: its text and the child windows it
// translates with it. A toolkit adapter decides which children those are
// (pages and child dialogs that translate themselves are left out).
class LanguageWindow {
public:
    virtual ~LanguageWindow() = default;
    virtual std::string WindowText() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual void ForEachChild(const std::function<void(LanguageWindow&)>& visit) = 0;
};

class CLanguageTable {
public:
    CLanguageTable() = default;
    virtual ~CLanguageTable() = default;

    // Empties the six tables and fills them from the language file, its keys
    // and texts decoded to UTF-8 (a file that is not UTF-8 is read as GBK).
    // File section "Dialog" fills the Control table and file section
    // "Control" the Dialog table. False when the file could not be read; the
    // tables are then empty and every lookup misses.
    bool LoadFile(const std::string& path);

    // On a hit text gets the entry's text and the result is 1; on a miss text
    // gets the key itself and the result is 0. Keys compare byte for byte;
    // the first entry of a key decides.
    int GetMenuText(std::string key, std::string& text) const;
    int GetStatusPrompt(std::string key, std::string& text) const;
    int GetTooltipPrompt(std::string key, std::string& text) const;
    int GetControlText(std::string key, std::string& text) const;
    int GetDialogText(std::string key, std::string& text) const;
    int GetInfoText(std::string key, std::string& text) const;

    // Replaces the window's text and its children's texts that are keys of
    // the Control table by their texts; empty texts are not looked up.
    void TranslateWindow(LanguageWindow& window) const;

private:
    std::vector<TextPair> menu_;
    std::vector<TextPair> statusPrompt_;
    std::vector<TextPair> tooltipPrompt_;
    std::vector<TextPair> control_;
    std::vector<TextPair> dialog_;
    std::vector<TextPair> info_;
};

extern CLanguageTable g_LanguageTable;

// The language file chosen by the Language setting: "lang_english.ini" for 2,
// "lang_otherLanguage.ini" for 3, "lang_chinese.ini" for any other value.
const char* LanguageFileName(int language);

// A language text followed by a duration as ":hh:mm:ss". The text is copied
// as it stands, never used as a format.
std::string TextWithClockTime(const std::string& text, long long seconds);
