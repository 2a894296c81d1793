/*
 * Fills in and runs two modal dialogs on copies of settings from g_SysConfig; the calls return
 * once the dialog has closed.
 */
#include "machine_dialogs.h"

#include "config/config_files.h"
#include "machine/controller_connection.h"
#include "machine/settings_text.h"
#include "machine_ui/lead_in_out_options_dlg.h"
#include "machine_ui/machine_options_dlg.h"
#include "settings/settings_globals.h"

#include <string>
#include <vector>

void RunMachineOptionsDialog(QWidget* parent, const MachineDialogContext& context)
{
    machine::MachineOptionsServices services;
    services.sysConfigPath = context.configFolder + kSysConfigFileName;
    services.link = context.link;
    // The machine settings text: built from g_SysConfig for Download, read
    // back over the open link for Upload.
    services.transfer = machine::DownMemSettingTransfer();
    services.transfer.buildText = [] {
        std::vector<std::string> lines;
        WriteMachineSettingsText(lines);
        return JoinSettingsLines(lines);
    };
    // The handle is loaded on each read, so a reconnect while the dialog is open is seen.
    services.transfer.read = [](SysConfig& record) { return ReadMachineSettings(record, g_ControllerHandle.load()); };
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
    // A cancel applies nothing here. The same redraw serves the dialog while it is open and the
    // apply after OK.
    if (dialog.exec() == QDialog::Accepted)
        machine::ApplyLeadSettings(dialog.Lead, redraw);
}
