// The tolerance of joining lines, [0.0001, 5] mm. Cancel stores nothing.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

inline constexpr double kMinUniteTolerance = 0.0001;
inline constexpr double kMaxUniteTolerance = 5.0;

class CUniteLinesDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 193;
    static std::span<const SettingsField> Bindings();

    explicit CUniteLinesDlg(SoftConfig& config, QWidget* parent = nullptr,
                            const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
