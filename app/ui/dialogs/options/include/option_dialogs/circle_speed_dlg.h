// CCircleSpeedDlg: one row of the cut settings' circle-speed table, the
// radius range and its speed. The values start at 0 and are held to their
// limits when the dialog opens and again on OK; the radii are not compared.
#pragma once

#include "option_dialogs/field_dialog.h"

namespace qm::ui {

struct CircleSpeedValues {
    double MinRadius = 0.0;
    double MaxRadius = 0.0;
    double Speed = 0.0;
};

class CCircleSpeedDlg : public FieldDialog<CircleSpeedValues> {
public:
    static constexpr int kResourceId = 200;
    static constexpr int kMinRadius = 1138;
    static constexpr int kMaxRadius = 1139;
    static constexpr int kSpeed = 1019;

    explicit CCircleSpeedDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);
};

} // namespace qm::ui
