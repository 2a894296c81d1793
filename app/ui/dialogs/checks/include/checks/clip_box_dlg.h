// The clip-box settings and the clip run. Save stores the four values and
// stays open; Clip Box (which never takes Enter) traces the clip box with
// the controller's own values when a controller is connected and closes,
// and does nothing otherwise. Escape closes without saving.
#pragma once

#include "checks/clip_box_link.h"
#include "settings_form/settings_form_dialog.h"

namespace qm::ui {

class CClipBoxDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 207;
    static constexpr int kSave = 1177;
    static std::span<const SettingsField> Bindings();

    CClipBoxDlg(SoftConfig& config, ClipBoxLink& link, QWidget* parent = nullptr,
                const CLanguageTable* table = &g_LanguageTable);

    void accept() override;

private:
    ClipBoxLink& link_;
};

// The control panel's clip-box button: the dialog over the settings, run
// modally; its result (Accepted after a clip run).
int RunClipBoxDialog(QWidget* parent, SoftConfig& config, ClipBoxLink& link);

} // namespace qm::ui
