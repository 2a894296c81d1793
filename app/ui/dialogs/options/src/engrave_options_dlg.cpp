/*
 * Binds the ten values of an engraving speed row to edits and lays them out above OK and Cancel.
 * The base class does the showing, checking and reading from the same table.
 */
#include "option_dialogs/engrave_options_dlg.h"

#include "option_dialogs/field_form.h"

#include <QGridLayout>

#include <array>

namespace qm::ui {
namespace {

using R = EngraveSpeedRow;
constexpr FieldKind kReal = FieldKind::Real;
// The order here is both the row order on screen and the order of checking, so the first bad text
// from the top is the one reported. With no show limits, a MinSpeed of 20000 is displayed as it is
// and becomes 10000 only on OK.
const std::array<FieldBinding<R>, 10> kFields = {{
    {1144, kReal, "BeginSpeed", 3, kNoLimits, Between(0, 10000), QM_FIELD(MinSpeed)},
    {1141, kReal, "EndSpeed", 3, kNoLimits, Between(0, 10000), QM_FIELD(MaxSpeed)},
    {1145, kReal, "AccLenght", 3, kNoLimits, Between(0, 200), QM_FIELD(AccLen)},
    {1021, kReal, "Backlash", 3, kNoLimits, Between(-10, 10), QM_FIELD(ReverseLen)},
    {1146, kReal, "XStartSpeed", 3, kNoLimits, Between(0.1, 200), QM_FIELD(XStartSpeed)},
    {1142, kReal, "XAcc", 3, kNoLimits, Between(0.1, 100000), QM_FIELD(XAcc)},
    {1020, kReal, "YSpeed", 3, kNoLimits, Between(0.1, 1000), QM_FIELD(YSpeed)},
    {1022, kReal, "YAcc", 3, kNoLimits, Between(0.1, 100000), QM_FIELD(YAcc)},
    {1140, kReal, "XOffset", 3, kNoLimits, Between(-100, 100), QM_FIELD(XOffset)},
    {1143, kReal, "YOffset", 3, kNoLimits, Between(-100, 100), QM_FIELD(YOffset)},
}};

} // namespace

CEngraveOptionsDlg::CEngraveOptionsDlg(QWidget* parent, const CLanguageTable* table)
    : FieldDialog(kResourceId, "EngraveOptionsTitle", kFields, parent, table)
{
    auto* grid = new QGridLayout(this);
    AddEditRows<R>(*this, *grid, kFields);
    AddOkCancelRow(*grid);
}

} // namespace qm::ui
