// CMaterialSizeDlg: the width and height of a sheet of material.
#pragma once

#include "dialogs/keyed_dialog.h"

namespace qm::ui {

class CMaterialSizeDlg final : public KeyedDialog {
public:
    explicit CMaterialSizeDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    double materialWidth = 0.0;
    double materialHeight = 0.0;

    void accept() override;

protected:
    void OnInitDialog() override;
};

} // namespace qm::ui
