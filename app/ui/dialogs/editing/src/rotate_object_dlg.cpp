/*
 * Asks for a rotation angle. Opening fills the field from angle, and angle changes only when OK
 * reads a valid number.
 */
#include "editing_dialogs/rotate_object_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace qm::ui {
namespace {

constexpr int kAngle = 1017;
constexpr double kAny = std::numeric_limits<double>::max();

} // namespace

CRotateObjectDlg::CRotateObjectDlg(QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(169, "RotateObjectTitle", parent, table)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("RoateAngle"), 0, 0);
    grid->addWidget(MakeEdit(kAngle), 0, 1);
    AddOkCancel(*grid, 1, 0);
}

// One decimal is shown, so 12.26 appears as 12.3.
void CRotateObjectDlg::OnInitDialog() { SetNumber(kAngle, angle, 1); }

void CRotateObjectDlg::accept()
{
    // The bounds span all finite doubles, so -370.5 is accepted and stored unwrapped.
    const auto typed = ReadNumber(kAngle, "RoateAngle", -kAny, kAny);
    if (!typed)
        return;
    angle = *typed;
    KeyedDialog::accept();
}

} // namespace qm::ui
