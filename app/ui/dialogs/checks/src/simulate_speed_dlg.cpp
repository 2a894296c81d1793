/*
 * Offers the simulation speed level as one slider from 0 to 50 with an OK and Cancel row, leaving
 * loading and storing to the base form.
 */
#include "checks/simulate_speed_dlg.h"

#include <QGridLayout>

namespace qm::ui {

namespace {

const SettingsField kFields[] = {
    {1159, FieldKind::Slider, "", &SoftConfig::SimulateSpeedLevel, 0, 0, 50},
};

} // namespace

std::span<const SettingsField> CSimulateSpeedDlg::Bindings() { return kFields; }

CSimulateSpeedDlg::CSimulateSpeedDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "SimulateSpeedTitle", config, kFields, parent, table)
{
    AddOkCancelRow(*BuildRows());
}

} // namespace qm::ui
