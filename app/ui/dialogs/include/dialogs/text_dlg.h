// CTextDlg: the text tool's dialog (font family 1119, height 1120, text 1121,
// letter spacing 1122). OK stores the values into the settings only when all
// of them can be taken: numbers must be finite (height 1 to 10000, spacing
// from minus half the height to ten heights) and the text at most 253 UTF-16
// units once its line breaks are CR LF.
//
// In the text, Enter presses OK, Ctrl+Enter starts a new line and Tab moves
// on to the next field.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "textlayout/text_layout.h"

#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace qm::ui {

class CTextDlg final : public KeyedDialog {
public:
    static constexpr int kFont = 1119;
    static constexpr int kHeight = 1120;
    static constexpr int kText = 1121;
    static constexpr int kSpace = 1122;
    static constexpr float kMaxHeight = 10000.0f;
    static constexpr float kMaxSpaceHeights = 10.0f;

    // `families` are offered in the order of the UI language's collation.
    CTextDlg(TextSettings& settings, std::vector<std::string> families, QWidget* parent = nullptr,
             const CLanguageTable* table = &g_LanguageTable);

    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFonts();
    // The typed text NFC-normalised with CR LF line breaks; empty after the
    // "too long" message.
    std::optional<std::string> ReadText();

    TextSettings& settings_;
    std::vector<std::string> families_;
    QComboBox* fonts_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

} // namespace qm::ui
