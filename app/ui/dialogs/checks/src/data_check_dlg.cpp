/*
 * Shows the check options as a form built from a field table and runs the check job handed to the
 * constructor. Pressing Check stores the fields, clears the old result, calls the job and shows
 * its count.
 */
#include "checks/data_check_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qm::ui {

namespace {

const SettingsField kFields[] = {
    {1126, FieldKind::Check, "OverlapCheck", &SoftConfig::IfOverlapCheck},
    {1127, FieldKind::Number, "PointOverlapError", &SoftConfig::OverlapErrLen, 2, 0.01, 2.0},
    {1021, FieldKind::Check, "CloseCheck", &SoftConfig::IfCloseCheck},
};

} // namespace

std::span<const SettingsField> CDataCheckDlg::Bindings() { return kFields; }

CDataCheckDlg::CDataCheckDlg(SoftConfig& config, DataCheckRun check, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "DataCheckTitle", config, kFields, parent, table), check_(std::move(check))
{
    QGridLayout* grid = BuildRows();
    QLabel* result = MakeLabel("", kResult);
    result->setMinimumWidth(200);
    // The row count is read after the setting rows are in place, so the result goes below the last
    // of them.
    grid->addWidget(result, grid->rowCount(), 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* run = MakeButton(kCheck, "Check");
    connect(run, &QPushButton::clicked, this, [this] { RunCheck(); });
    buttons->addWidget(run);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 2);
    SetDefaultButton(kCheck);
}

void CDataCheckDlg::RunCheck()
{
    // A refused field ends the run here: the job is not called and the earlier result stays on
    // show.
    if (!ReadFields())
        return;
    auto* result = Control<QLabel>(kResult);
    result->clear();
    // An empty job is treated like one that did not finish.
    const std::optional<int> count = check_ ? check_() : std::nullopt;
    // A check that did not finish shows no count: 0 would read as a clean drawing.
    if (count)
        result->setText(DialogText("CheckResult") + QString::number(*count));
}

} // namespace qm::ui
