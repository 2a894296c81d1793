// The data check: which checks run, the overlap tolerance [0.01, 2] mm and
// the count of the last check. Check (the default button) stores the
// options and runs the check through `check`, which gives the number of
// objects it flagged and selected, or nothing when the job did not finish;
// then no count is shown. OK does nothing: Escape or the close box end it.
#pragma once

#include "settings_form/settings_form_dialog.h"

#include <functional>
#include <optional>

namespace qm::ui {

using DataCheckRun = std::function<std::optional<int>()>;

class CDataCheckDlg final : public SettingsFormDialog {
public:
    static constexpr int kResource = 194;
    static constexpr int kResult = 1125;
    static constexpr int kCheck = 1129;
    static std::span<const SettingsField> Bindings();

    CDataCheckDlg(SoftConfig& config, DataCheckRun check, QWidget* parent = nullptr,
                  const CLanguageTable* table = &g_LanguageTable);

    void accept() override {}

private:
    void RunCheck();

    DataCheckRun check_;
};

} // namespace qm::ui
