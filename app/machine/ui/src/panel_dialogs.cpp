/*
 * Answers the panel's requests for dialogs: connection manager and feed settings open through
 * RunModal, while ClipBox and FileManager return false without showing anything.
 */
#include "machine_ui/panel_dialogs.h"

#include "machine_ui/connect_manager_dlg.h"
#include "machine_ui/work_param_pages.h"

namespace machine {

int PanelDialogs::RunModal(QDialog& dialog) { return dialog.exec(); }

bool PanelDialogs::ClipBox(QWidget* /*parent*/) { return false; }

bool PanelDialogs::FileManager(QWidget* /*parent*/) { return false; }

void PanelDialogs::ConnectManager(QWidget* parent, MachineLink& link, std::function<void()> stateChanged)
{
    CConnectManagerDlg dialog(link, parent);
    // Set before RunModal, which with exec returns only once the dialog has closed.
    dialog.SetStateChanged(std::move(stateChanged));
    RunModal(dialog);
}

void PanelDialogs::FeedSettings(QWidget* parent)
{
    CAdvanceOutDlg dialog(parent);
    RunModal(dialog);
}

} // namespace machine
