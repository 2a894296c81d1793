// CMoveDataDlg: moves the selection so that a chosen anchor of its box lands
// on a typed position (Y as the user sees it, the negated drawing y). It has
// no OK button and Enter does nothing; each Apply moves at once.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "editing_dialogs/move_anchor.h"

class QButtonGroup;

namespace qm::ui {

class CMoveDataDlg final : public KeyedDialog {
public:
    explicit CMoveDataDlg(MoveTarget& target, QWidget* parent = nullptr,
                          const CLanguageTable* table = &g_LanguageTable);

    // The anchor index (clockwise from the top left, centre last); set by
    // the caller, read back after the dialog.
    int anchorIndex = kAnchorCentre;

protected:
    void OnInitDialog() override;

private:
    void ShowAnchor();
    void TakeCheckedAnchor();
    void Apply();

    MoveTarget& target_;
    QButtonGroup* anchors_;
};

} // namespace qm::ui
