// The DST import options: smoothing with its level, and closing the
// outlines. Cancel stores nothing; the opening holds SmoothLevel to 1..4.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CDstConvertDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 197;
    static std::span<const SettingsField> Bindings();

    explicit CDstConvertDlg(SoftConfig& config, QWidget* parent = nullptr,
                            const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
