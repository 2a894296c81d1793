/*
 * Edits a lead-in/lead-out configuration held in Lead. OnInitDialog fills the combo boxes and
 * ShowValues puts Lead on screen through the kFields table; ReadValues takes the controls back
 * through the same table. Apply and OK both go through ReadValues and stop if it refuses a field,
 * but only Apply passes Lead on to ApplyLeadSettings. CloseType is the one member handled outside
 * the table, because two radio buttons stand for it.
 */
#include "machine_ui/lead_in_out_options_dlg.h"
#include "field_names.h"

#include "dialog_numbers/dialog_numbers.h"
#include "option_dialogs/field_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <climits>

namespace machine {
namespace {
using D = CLeadInOutOptionsDlg;
using R = AddInOutLeadConfig;
constexpr qm::ui::Limits kShown = Between(0, 1000);

// "%f" fields, limited to 0 ... 1000 when shown; read without an upper limit.
// The angles keep only their integer part.
const std::array<FieldBinding<R>, 9> kFields = {{
    {D::kCalculate, FieldKind::Check, "Calculate", 0, kNoLimits, kNoLimits, QM_FIELD(Valid)},
    {D::kEntryType, FieldKind::Choice, "EntryType", 0, kNoLimits, kNoLimits, QM_FIELD(InType)},
    {D::kInLength, FieldKind::Real, "InLineLength", 6, kShown, AtLeast(0), QM_FIELD(InLineLength)},
    {D::kInAngle, FieldKind::Real, "InLineAngle", 6, kShown, AtLeast(0), QM_FIELD(InAngle)},
    {D::kEntrySide, FieldKind::Choice, "EntryLine", 0, kNoLimits, kNoLimits, QM_FIELD(StartDirType)},
    {D::kExitType, FieldKind::Choice, "ExitType", 0, kNoLimits, kNoLimits, QM_FIELD(OutType)},
    {D::kOutLength, FieldKind::Real, "OutLineLength", 6, kShown, AtLeast(0), QM_FIELD(OutLineLength)},
    {D::kOutAngle, FieldKind::Real, "OutLineAngle", 6, kShown, AtLeast(0), QM_FIELD(OutAngle)},
    {D::kCloseLength, FieldKind::Real, "LeftSpace", 6, kShown, AtLeast(0), QM_FIELD(CloseLength)},
}};

// Limits the value to 0 ... INT_MAX on the way, so an angle typed as 45.7 is kept as 45.
double IntegerPart(double value) { return qm::ClampToInt(value, 0, INT_MAX); }

} // namespace

// Only places the controls; the combo boxes stay empty until OnInitDialog. Each control gets its
// id here because the later code finds it by that id alone.
CLeadInOutOptionsDlg::CLeadInOutOptionsDlg(QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(kResourceId, "LeadInOutOptionsTitle", parent, table)
{
    auto* grid = new QGridLayout(this);
    auto* calculate = new QCheckBox(QStringLiteral("Calculate"), this);
    qm::ui::SetControlId(*calculate, kCalculate);
    grid->addWidget(calculate, 0, 0, 1, 4);
    const auto combo = [this, grid](int row, int column, const char* key, int id) {
        grid->addWidget(MakeLabel(key), row, column);
        auto* box = new QComboBox(this);
        qm::ui::SetControlId(*box, id);
        grid->addWidget(box, row, column + 1);
    };
    const auto edit = [this, grid](int row, int column, const char* key, int id) {
        grid->addWidget(MakeLabel(key), row, column);
        grid->addWidget(MakeEdit(id), row, column + 1);
    };
    combo(1, 0, "EntryType", kEntryType);
    combo(1, 2, "ExitType", kExitType);
    edit(2, 0, "InLineLength", kInLength);
    edit(2, 2, "OutLineLength", kOutLength);
    edit(3, 0, "InLineAngle", kInAngle);
    edit(3, 2, "OutLineAngle", kOutAngle);
    combo(4, 0, "EntryLine", kEntrySide);
    grid->addWidget(MakeButton(kCopy, ">>"), 4, 2);
    auto* overlap = new QRadioButton(QStringLiteral("overlap"), this);
    auto* leftSpace = new QRadioButton(QStringLiteral("LeftSpace"), this);
    qm::ui::SetControlId(*overlap, kOverlap);
    qm::ui::SetControlId(*leftSpace, kLeftSpace);
    // The group ties these two radio buttons together, so checking one clears the other.
    auto* close = new QButtonGroup(this);
    close->addButton(overlap);
    close->addButton(leftSpace);
    grid->addWidget(overlap, 5, 0);
    grid->addWidget(leftSpace, 5, 1);
    grid->addWidget(MakeEdit(kCloseLength), 5, 2);
    QPushButton* apply = MakeButton(kApply, "Apply");
    grid->addWidget(apply, 6, 0);
    AddOkCancelRow(*grid);
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(Control<QPushButton>(kCopy), &QPushButton::clicked, this, [this] { CopyEntryToExit(); });
    // Qt emits activated for a choice by the user, not for setCurrentIndex. Code that changes an
    // index itself must therefore refresh the angle fields itself, as ShowValues and
    // CopyEntryToExit do.
    for (int id : {kEntryType, kExitType})
        connect(Control<QComboBox>(id), &QComboBox::activated, this, [this] { EnableAngles(); });
}

void CLeadInOutOptionsDlg::OnInitDialog()
{
    // The language files keep these item texts beside the controls' texts.
    const auto text = [this](const char* key) {
        std::string t;
        Table().GetControlText(key, t);
        return QString::fromStdString(t);
    };
    // The order of the items fixes the stored numbers: LineType is index 0 and ArcType index 1.
    // EnableAngles and CopyEntryToExit rely on index 1 being the arc.
    for (int id : {kEntryType, kExitType})
        for (const char* key : {"LineType", "ArcType"})
            Control<QComboBox>(id)->addItem(text(key));
    for (const char* key : {"LeftType", "RightType"})
        Control<QComboBox>(kEntrySide)->addItem(text(key));
    // Calculate starts checked whatever the caller left in Lead. This has to come before
    // ShowValues, and the combo items before both, or there would be no item to select.
    Lead.Valid = 1;
    ShowValues();
}

// A CloseType of 0 selects overlap and every other value selects LeftSpace. ReadValues writes back
// only 0 or 1, so a 2 shown here returns as 1.
void CLeadInOutOptionsDlg::ShowValues()
{
    qm::ui::ShowFields<R>(*this, kFields, Lead);
    Control<QRadioButton>(Lead.CloseType != 0 ? kLeftSpace : kOverlap)->setChecked(true);
    EnableAngles();
}

// Returns false when a field is refused, and callers must then leave the dialog open and use
// nothing from it. The angles are cut to integers after the table has read them, since the table
// reads them as reals.
bool CLeadInOutOptionsDlg::ReadValues()
{
    if (!qm::ui::ReadCheckedFields<R>(*this, Table(), windowTitle(), kFields, Lead))
        return false;
    Lead.InAngle = IntegerPart(Lead.InAngle);
    Lead.OutAngle = IntegerPart(Lead.OutAngle);
    Lead.CloseType = Control<QRadioButton>(kOverlap)->isChecked() ? 0 : 1;
    return true;
}

// An angle can be typed unless its combo stands at index 1, the arc. The text of a disabled field
// stays and is still read by ReadValues.
void CLeadInOutOptionsDlg::EnableAngles()
{
    Control<QLineEdit>(kInAngle)->setEnabled(Control<QComboBox>(kEntryType)->currentIndex() != 1);
    Control<QLineEdit>(kOutAngle)->setEnabled(Control<QComboBox>(kExitType)->currentIndex() != 1);
}

// Works on the controls alone, so Lead does not change until the next ReadValues. The length and
// angle go over as typed text, without a check or rounding. An entry combo with no selection,
// index -1, gives exit type 0.
void CLeadInOutOptionsDlg::CopyEntryToExit()
{
    auto* exit = Control<QComboBox>(kExitType);
    exit->setCurrentIndex(Control<QComboBox>(kEntryType)->currentIndex() > 0 ? 1 : 0);
    Control<QLineEdit>(kOutAngle)->setEnabled(exit->currentIndex() != 1);
    Control<QLineEdit>(kOutLength)->setText(Control<QLineEdit>(kInLength)->text());
    Control<QLineEdit>(kOutAngle)->setText(Control<QLineEdit>(kInAngle)->text());
}

// Leaves the dialog open, so the settings can be tried several times in a row.
void CLeadInOutOptionsDlg::OnApply()
{
    if (ReadValues())
        ApplyLeadSettings(Lead, Redraw);
}

// Closes only after a full read; after a refused field the dialog stays open for correction.
void CLeadInOutOptionsDlg::accept()
{
    if (ReadValues())
        KeyedDialog::accept();
}

} // namespace machine
