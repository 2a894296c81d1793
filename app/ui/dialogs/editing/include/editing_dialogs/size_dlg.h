// CSizeDlg: the new width and height of the selection, with a button on
// each line that takes the other line's size in proportion.
#pragma once

#include "dialogs/keyed_dialog.h"

namespace qm::ui {

class CSizeDlg final : public KeyedDialog {
public:
    explicit CSizeDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    double currentX = 0.0;
    double currentY = 0.0;
    double newX = 0.0;
    double newY = 0.0;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void Proportional(bool xLine);
};

} // namespace qm::ui
