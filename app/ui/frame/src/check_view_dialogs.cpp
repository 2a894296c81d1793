/*
 * Opens the joining, data check, simulation speed and image-net dialogs on the shared software
 * settings, and wraps the data check as a worker job. The dialogs get g_SoftConfig itself, so
 * callers mostly learn only whether the user accepted.
 */
#include "check_view_dialogs.h"

#include "checks/bmp_net_dlg.h"
#include "checks/data_check_dlg.h"
#include "checks/simulate_speed_dlg.h"
#include "import_options/unite_lines_dlg.h"
#include "settings/settings_globals.h"
#include "workthread/job_starter.h"

bool OffersCheckViewDialog(DialogHost::Dialog dialog)
{
    using D = DialogHost::Dialog;
    return dialog == D::UniteLines || dialog == D::DataCheck || dialog == D::SimulateSpeed || dialog == D::ImageNet;
}

std::optional<float> AskUniteTolerance(QWidget* parent)
{
    qm::ui::CUniteLinesDlg dialog(g_SoftConfig, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The value is read from the settings after OK, not from the dialog.
    return g_SoftConfig.UniteTolerance;
}

void OpenDataCheckDialog(QWidget* parent, const std::function<std::optional<int>()>& check)
{
    qm::ui::CDataCheckDlg dialog(g_SoftConfig, check, parent);
    dialog.exec();
}

void AskSimulationSpeed(QWidget* parent)
{
    qm::ui::CSimulateSpeedDlg dialog(g_SoftConfig, parent);
    dialog.exec();
}

bool AskImageNetSettings(QWidget* parent)
{
    qm::ui::CBmpNetDlg dialog(g_SoftConfig, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The starter is asked for at each run, not when the job is made, so this can be set up before the
// worker exists. Until then a run gives a default outcome.
DataCheckJob WorkerDataCheckJob(std::function<JobStarter*()> starter)
{
    return [starter = std::move(starter)](CShapeList& found) {
        JobStarter* jobs = starter();
        if (jobs == nullptr)
            return ViewJobOutcome{};
        WorkJob job;
        job.JobCode = JOB_CHECK_DATA;
        // Both list fields point at the caller's single list.
        job.CheckList1 = &found;
        job.CheckList2 = &found;
        const JobOutcome outcome = jobs->RunWorkJob(job, false);
        return ViewJobOutcome{outcome.result, outcome.aborted};
    };
}
