// The plotter unit of PLT files (steps per inch, at least 1). It has OK only
// and stores on every close: OK refuses text that is not a number; Escape
// and the close box store a number and keep the old unit for other text.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CPltImportDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 199;
    static std::span<const SettingsField> Bindings();

    explicit CPltImportDlg(SoftConfig& config, QWidget* parent = nullptr,
                           const CLanguageTable* table = &g_LanguageTable);

    void done(int result) override;
};

} // namespace qm::ui
