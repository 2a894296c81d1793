// CInputFileNameDlg: asks for the name a work program gets in the
// controller. OK takes an empty field (the caller then does nothing) or a
// name IsControllerFileName accepts; any other text is refused with a
// message and the dialog stays open. Typing beyond the rule is refused as
// it happens.
#pragma once

#include "dialogs/keyed_dialog.h"

#include <optional>
#include <span>
#include <string>

namespace qm::ui {

class CInputFileNameDlg : public KeyedDialog {
public:
    static constexpr int kResourceId = 212;
    static constexpr int kNameEdit = 1017;

    explicit CInputFileNameDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    // The name's bytes as the controller receives them (UTF-8).
    std::string m_FileName;

    void accept() override;

    // One row per bound control.
    struct Binding {
        int id;
        const char* labelKey;
        std::string CInputFileNameDlg::*member;
    };
    static std::span<const Binding> Bindings();

protected:
    void OnInitDialog() override;
};

// Opens the dialog modally over parent with initial shown; the name after
// OK, or nothing after Cancel.
std::optional<std::string> AskControllerFileName(QWidget* parent, const std::string& initial = {});

} // namespace qm::ui
