// The image-net settings: the dot size (1 to 255) and the line step
// [0.01, 10] mm.
#pragma once

#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CBmpNetDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 195;
    static constexpr int kMaxDotSize = 255;
    static std::span<const SettingsField> Bindings();

    explicit CBmpNetDlg(SoftConfig& config, QWidget* parent = nullptr,
                        const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
