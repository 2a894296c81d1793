/*
 * Ties the DST controls to SoftConfig members in one table, from which the form base builds the
 * rows; the constructor then adds OK and Cancel.
 */
#include "import_options/dst_convert_dlg.h"

#include <QGridLayout>

namespace qm::ui {

namespace {

constexpr const char* kLevels[] = {"SmoothLevel1", "SmoothLevel2", "SmoothLevel3", "SmoothLevel4"};

// The level list is enabled only while 1021 is checked. Entries count from 0 and levels from 1, so
// entry 2 stores 3.
const SettingsField kFields[] = {
    {1021, FieldKind::Check, "SmoothDst", &SoftConfig::IfSmoothDstData},
    {1132, FieldKind::Level, "DstSmoothLevel", &SoftConfig::SmoothLevel, 0, 1, 4, 1021, kLevels},
    {1134, FieldKind::Check, "AutoClose", &SoftConfig::IfAutoCloseDstData},
};

} // namespace

std::span<const SettingsField> CDstConvertDlg::Bindings() { return kFields; }

CDstConvertDlg::CDstConvertDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "DstConvertTitle", config, kFields, parent, table)
{
    AddOkCancelRow(*BuildRows());
}

} // namespace qm::ui
