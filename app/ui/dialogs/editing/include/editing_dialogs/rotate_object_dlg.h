// CRotateObjectDlg: the rotation angle in degrees.
#pragma once

#include "dialogs/keyed_dialog.h"

namespace qm::ui {

class CRotateObjectDlg final : public KeyedDialog {
public:
    explicit CRotateObjectDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    double angle = 0.0;

    void accept() override;

protected:
    void OnInitDialog() override;
};

} // namespace qm::ui
