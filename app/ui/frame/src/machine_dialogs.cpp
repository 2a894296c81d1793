#include "machine_dialogs.h"

#include "config/config_files.h"
#include "machine_ui/lead_in_out_options_dlg.h"
#include "machine_ui/machine_options_dlg.h"
#include "settings/settings_globals.h"

void RunMachineOptionsDialog(QWidget* parent, const MachineDialogContext& context)
{
    machine::MachineOptionsServices services;
    services.sysConfigPath = context.configFolder + kSysConfigFileName;
    services.link = context.link;
    // The settings text plugs in here: buildText joins the lines of
    // WriteMachineSettingsText, read is ReadMachineSettings. Without them
    // Download and Upload stay disabled.
    services.transfer = machine::DownMemSettingTransfer();
    services.softConfig = &g_SoftConfig;
    machine::CMachineOptionsDlg dialog(std::move(services), parent);
    dialog.WorkingCopy = g_SysConfig;
    dialog.exec();
}

void RunLeadOptionsDialog(QWidget* parent, const std::function<void()>& redraw)
{
    machine::CLeadInOutOptionsDlg dialog(parent);
    dialog.Lead = g_SysConfig.AddInOutLead;
    dialog.Redraw = redraw;
    if (dialog.exec() == QDialog::Accepted)
        machine::ApplyLeadSettings(dialog.Lead, redraw);
}
