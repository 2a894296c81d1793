// The simulation speed, 0 to 50, on a track bar.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CSimulateSpeedDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 204;
    static std::span<const SettingsField> Bindings();

    explicit CSimulateSpeedDlg(SoftConfig& config, QWidget* parent = nullptr,
                               const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
