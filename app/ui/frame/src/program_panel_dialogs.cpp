/*
 * Opens the control panel's clip-box and file-manager dialogs over the machine link.
 */
#include "frame/program_panel_dialogs.h"

#include "checks/clip_box_dlg.h"
#include "checks/clip_box_link.h"
#include "machine_ui/file_manager_dlg.h"
#include "machine_ui/machine_link.h"
#include "settings/settings_globals.h"

bool ProgramPanelDialogs::ClipBox(QWidget* parent)
{
    qm::ui::ConnectionClipBoxLink link(link_.Connection(), link_.Executor());
    qm::ui::RunClipBoxDialog(parent, g_SoftConfig, link);
    return true;
}

bool ProgramPanelDialogs::FileManager(QWidget* parent)
{
    // The starter is asked for on each call, since it may not exist yet; false then tells that no
    // dialog was opened.
    JobStarter* starter = starter_();
    if (starter == nullptr)
        return false;
    machine::OpenFileManager(parent, link_, *starter);
    return true;
}
