// CEngraveOptionsDlg: one speed row of an engraving table (Values, a new
// row's defaults until the caller sets it). The row is shown as it came; OK
// holds each value to its limits.
#pragma once

#include "option_dialogs/field_dialog.h"
#include "settings/sys_config.h"

namespace qm::ui {

class CEngraveOptionsDlg : public FieldDialog<EngraveSpeedRow> {
public:
    static constexpr int kResourceId = 201;

    explicit CEngraveOptionsDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
