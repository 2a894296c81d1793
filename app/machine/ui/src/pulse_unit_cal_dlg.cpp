/*
 * Asks for the figures of a pulse calibration, in a plain form with distance and pulses or a
 * rotary form that adds a check box, a diameter and pulses per turn. One field table serves both
 * forms, and rotary_ decides how much of it is used. In the rotary form the check box decides
 * which pair of fields can be edited.
 */
#include "machine_ui/pulse_unit_cal_dlg.h"
#include "field_names.h"

#include "option_dialogs/field_form.h"

#include <QCheckBox>
#include <QGridLayout>

#include <array>
#include <span>

namespace machine {
namespace {
using R = PulseCalValues;

// The order counts: the plain form uses the first two entries, so its fields must stay in front.
// The lower limits keep zero out of distances, diameters and pulse counts.
const std::array<FieldBinding<R>, 5> kFields = {{
    {CPulseUnitCalDlg::kDistance, FieldKind::Real, "Move", 4, kNoLimits, AtLeast(0.0001), QM_FIELD(Distance)},
    {CPulseUnitCalDlg::kPulses, FieldKind::Integer, "NeedPulse", 0, kNoLimits, AtLeast(1), QM_FIELD(Pulses)},
    {CPulseUnitCalRotateDlg::kRotate, FieldKind::Check, "RotateY", 0, kNoLimits, kNoLimits, QM_FIELD(Rotate)},
    {CPulseUnitCalRotateDlg::kDiameter, FieldKind::Real, "Diameter", 4, kNoLimits, AtLeast(0.0001), QM_FIELD(Diameter)},
    {CPulseUnitCalRotateDlg::kTurnPulses, FieldKind::Integer, "NeedPulse", 0, kNoLimits, AtLeast(1), QM_FIELD(TurnPulses)},
}};

// Gives 5 entries for the rotary form and 2 for the plain one. The span points into kFields, which
// lives as long as the program.
std::span<const FieldBinding<R>> FieldsOf(bool rotary)
{
    return std::span<const FieldBinding<R>>(kFields).first(rotary ? 5 : 2);
}

} // namespace

CPulseUnitCalDlg::CPulseUnitCalDlg(QWidget* parent, const CLanguageTable* table)
    : CPulseUnitCalDlg(kResourceId, false, parent, table)
{
}

// The base class gets the parameter rather than rotary_, because the member is not yet set when
// the base is constructed.
CPulseUnitCalDlg::CPulseUnitCalDlg(int resourceId, bool rotary, QWidget* parent, const CLanguageTable* table)
    : FieldDialog(resourceId, "PulseUnitCalTitle", FieldsOf(rotary), parent, table), rotary_(rotary)
{
    auto* grid = new QGridLayout(this);
    qm::ui::AddEditRow(*this, *grid, 0, "Move", kDistance);
    qm::ui::AddEditRow(*this, *grid, 1, "NeedPulse", kPulses);
    if (rotary_) {
        auto* rotate = new QCheckBox(QStringLiteral("RotateY"), this);
        qm::ui::SetControlId(*rotate, CPulseUnitCalRotateDlg::kRotate);
        grid->addWidget(rotate, 2, 0, 1, 2);
        qm::ui::AddEditRow(*this, *grid, 3, "Diameter", CPulseUnitCalRotateDlg::kDiameter);
        qm::ui::AddEditRow(*this, *grid, 4, "NeedPulse", CPulseUnitCalRotateDlg::kTurnPulses);
        // Qt sends clicked for the user's click but not for setChecked, so OnInitDialog sets the
        // first state itself.
        connect(rotate, &QCheckBox::clicked, this, [this] { EnableByRotate(); });
    }
    AddOkCancelRow(*grid);
}

void CPulseUnitCalDlg::OnInitDialog()
{
    // Comes first, because EnableByRotate goes by the state of the check box.
    FieldDialog::OnInitDialog();
    EnableByRotate();
}

// Exactly one pair is enabled at a time: diameter and turn pulses when checked, distance and
// pulses otherwise. The plain form has no check box and leaves early.
void CPulseUnitCalDlg::EnableByRotate()
{
    if (!rotary_)
        return;
    const bool rotate = Control<QCheckBox>(CPulseUnitCalRotateDlg::kRotate)->isChecked();
    for (int id : {CPulseUnitCalRotateDlg::kDiameter, CPulseUnitCalRotateDlg::kTurnPulses})
        Control<QWidget>(id)->setEnabled(rotate);
    for (int id : {kDistance, kPulses})
        Control<QWidget>(id)->setEnabled(!rotate);
}

} // namespace machine
