/*
 * Runs the laser-head position dialog that goes with the knife-origin tool. Run switches the view
 * to that tool and shows one modeless dialog, which the tools then reach through showHeadPosition
 * and deleteHeadPosDialog.
 */
#include "frame/knife_origin_command.h"

#include "machine_ui/laser_head_pos_dlg.h"
#include "view/tessel_view.h"

KnifeOriginCommand::KnifeOriginCommand(CTesselView& view) : view_(view) {}

KnifeOriginCommand::~KnifeOriginCommand() { delete dialog_.data(); }

machine::CLaserHeadPosDlg* KnifeOriginCommand::Dialog() const { return dialog_.data(); }

void KnifeOriginCommand::Run()
{
    if (view_.currentToolId() != tools::TOOL_SET_KNIFE_ORIGIN)
        view_.SetCurrentTool(tools::TOOL_SET_KNIFE_ORIGIN);
    if (!dialog_) {
        auto* dialog = new machine::CLaserHeadPosDlg(&view_);
        dialog->setModal(false);
        dialog->SetViewRedraw([this] { view_.Redraw(); });
        // The pick tool's switch deactivates the knife-origin tool, which
        // lets the dialog go.
        QObject::connect(dialog, &QDialog::finished, &view_, [this] { view_.SelectPickTool(); });
        dialog_ = dialog;
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

bool KnifeOriginCommand::showHeadPosition(double x, double y)
{
    if (!dialog_)
        return false;
    dialog_->ShowPosition(x, y);
    return true;
}

void KnifeOriginCommand::deleteHeadPosDialog()
{
    if (!dialog_)
        return;
    machine::CLaserHeadPosDlg* dialog = dialog_.data();
    // Cleared before the hide, so a nested call returns at the guard. The deletion is deferred
    // because the call can come from the dialog's own finished signal.
    dialog_ = nullptr;
    dialog->hide();
    dialog->deleteLater();
}
