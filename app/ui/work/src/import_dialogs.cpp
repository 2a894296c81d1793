#include "work/import_dialogs.h"

#include "dialogs/file_dialog_ex.h"
#include "import_options/dst_convert_dlg.h"
#include "import_options/dxf_import_dlg.h"
#include "import_options/plt_import_dlg.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "workthread/job_starter.h"

QtImportDialogs::~QtImportDialogs() { DropPreview(); }

void QtImportDialogs::DropPreview()
{
    if (preview_)
        preview_->DeleteAll();
    preview_.reset();
}

std::optional<ImportChoice> QtImportDialogs::ChooseFile(const std::string& filter)
{
    DropPreview();
    std::optional<ImportChoice> choice = qm::ui::ChooseFileWithPreview(filter, g_SoftConfig.IfPreview, parent_);
    if (choice)
        preview_.reset(choice->previewShapes);
    return choice;
}

bool QtImportDialogs::AskDstOptions()
{
    qm::ui::CDstConvertDlg dialog(g_SoftConfig, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool QtImportDialogs::AskDxfOptions()
{
    qm::ui::CDxfImportDlg dialog(g_SoftConfig, parent_);
    return dialog.exec() == QDialog::Accepted;
}

// The unit is stored however the dialog closes.
void QtImportDialogs::AskPltUnit()
{
    qm::ui::CPltImportDlg dialog(g_SoftConfig, parent_);
    dialog.exec();
}

void QtImportDialogs::RunBehindWaitDialog(const std::function<void()>& job)
{
    bool ran = false;
    WorkJob work;
    work.JobCode = JOB_UNITE_LINES;
    work.Body = [&job, &ran] {
        ran = true;
        job();
    };
    starter_.RunWorkJob(work, false);
    // A starter that refused (a job already runs) leaves the lines to be
    // joined here, so that the document never refills from an empty list.
    if (!ran)
        job();
}
