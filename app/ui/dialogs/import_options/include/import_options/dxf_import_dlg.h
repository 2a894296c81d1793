// The DXF import options: joining the lines, with its tolerance
// [0.0001, 5] mm. Cancel stores nothing.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CDxfImportDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 198;
    static std::span<const SettingsField> Bindings();

    explicit CDxfImportDlg(SoftConfig& config, QWidget* parent = nullptr,
                           const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
