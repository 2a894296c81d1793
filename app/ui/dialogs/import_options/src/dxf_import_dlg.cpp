/*
 * Binds the DXF joining switch and its tolerance to SoftConfig through a table that the form base
 * turns into rows, above OK and Cancel.
 */
#include "import_options/dxf_import_dlg.h"

#include "import_options/unite_lines_dlg.h"

#include <QGridLayout>

namespace qm::ui {

namespace {

// Unchecking 1133 only disables the tolerance; OK still stores it, in the member CUniteLinesDlg
// also edits.
const SettingsField kFields[] = {
    {1133, FieldKind::Check, "DXFUniteLines", &SoftConfig::IfUniteDxfData},
    {1124, FieldKind::Number, "DXFUniteTolerance", &SoftConfig::UniteTolerance, 4, kMinUniteTolerance,
     kMaxUniteTolerance, 1133},
};

} // namespace

std::span<const SettingsField> CDxfImportDlg::Bindings() { return kFields; }

CDxfImportDlg::CDxfImportDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "DxfImportTitle", config, kFields, parent, table)
{
    AddOkCancelRow(*BuildRows());
}

} // namespace qm::ui
