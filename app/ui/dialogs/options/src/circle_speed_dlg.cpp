/*
 * Describes the circle-speed row as a table of three bound fields and lays out one edit for each;
 * the base class shows, checks and reads them through the same table.
 */
#include "option_dialogs/circle_speed_dlg.h"

#include "option_dialogs/field_form.h"

#include <QGridLayout>

#include <array>

namespace qm::ui {
namespace {

using R = CircleSpeedValues;
// The base keeps only a span of this table, so it must outlive every dialog.
const std::array<FieldBinding<R>, 3> kFields = {{
    {CCircleSpeedDlg::kMinRadius, FieldKind::Real, "MinRadius", 3, AtLeast(0), AtLeast(0), QM_FIELD(MinRadius)},
    {CCircleSpeedDlg::kMaxRadius, FieldKind::Real, "MaxRadius", 3, AtLeast(0), AtLeast(0), QM_FIELD(MaxRadius)},
    {CCircleSpeedDlg::kSpeed, FieldKind::Real, "CircelSpeed", 3, AtLeast(0.001), AtLeast(0.001), QM_FIELD(Speed)},
}};

} // namespace

CCircleSpeedDlg::CCircleSpeedDlg(QWidget* parent, const CLanguageTable* table)
    : FieldDialog(kResourceId, "CircelSpeedTitel", kFields, parent, table)
{
    auto* grid = new QGridLayout(this);
    AddEditRows<R>(*this, *grid, kFields);
    AddOkCancelRow(*grid);
}

} // namespace qm::ui
