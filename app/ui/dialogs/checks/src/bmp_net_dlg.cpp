/*
 * Binds the dot size and line step to their settings, with their ranges, and leaves the form
 * itself to SettingsFormDialog.
 */
#include "checks/bmp_net_dlg.h"

#include <QGridLayout>

namespace qm::ui {

namespace {

const SettingsField kFields[] = {
    {1130, FieldKind::Integer, "DotSize", &SoftConfig::BmpNetSize, 0, 1, CBmpNetDlg::kMaxDotSize},
    {1131, FieldKind::Number, "BmpStepLen", &SoftConfig::EngraveStepLen, 2, 0.01, 10.0},
};

} // namespace

std::span<const SettingsField> CBmpNetDlg::Bindings() { return kFields; }

CBmpNetDlg::CBmpNetDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "BmpNetTitle", config, kFields, parent, table)
{
    // BuildRows must run first, since the button row goes into the grid it returns.
    AddOkCancelRow(*BuildRows());
}

} // namespace qm::ui
