/*
 * Edits the joining tolerance alone, as a one-row table given to the form base.
 */
#include "import_options/unite_lines_dlg.h"

#include <QGridLayout>

namespace qm::ui {

namespace {

// No check box governs this row. It writes the same UniteTolerance as the DXF dialog, within the
// same limits.
const SettingsField kFields[] = {
    {1124, FieldKind::Number, "UniteTolerance", &SoftConfig::UniteTolerance, 4, kMinUniteTolerance,
     kMaxUniteTolerance},
};

} // namespace

std::span<const SettingsField> CUniteLinesDlg::Bindings() { return kFields; }

CUniteLinesDlg::CUniteLinesDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "UniteLinesTitle", config, kFields, parent, table)
{
    AddOkCancelRow(*BuildRows());
}

} // namespace qm::ui
