/*
 * Shows the four clip settings and starts the clip-box trace. Saving and tracing are separate
 * paths: Save only reads the fields, while Clip Box goes through accept, which asks the link for a
 * connection first. The dialog keeps a reference to the link, which must outlive it.
 */
#include "checks/clip_box_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace qm::ui {

namespace {

const SettingsField kFields[] = {
    {1017, FieldKind::Number, "ClipBoxSpeed", &SoftConfig::ClipSpeed, 1, 0.1, kNoUpperLimit},
    {1018, FieldKind::Number, "ClipPower1", &SoftConfig::ClipPower1, 1, 0.0, 100.0},
    {1019, FieldKind::Number, "ClipPower2", &SoftConfig::ClipPower2, 1, 0.0, 100.0},
    {1020, FieldKind::Number, "Blank", &SoftConfig::ClipBlank, 2, 0.0, 100.0},
};

} // namespace

std::span<const SettingsField> CClipBoxDlg::Bindings() { return kFields; }

CClipBoxDlg::CClipBoxDlg(SoftConfig& config, ClipBoxLink& link, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "ClipBoxTitle", config, kFields, parent, table), link_(link)
{
    QGridLayout* grid = BuildRows();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* save = MakeButton(kSave, "Save");
    QPushButton* clip = MakeButton(1, "Clip Box");
    connect(save, &QPushButton::clicked, this, [this] { ReadFields(); });
    // accept is virtual, so the click reaches the override below.
    connect(clip, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(save);
    buttons->addWidget(clip);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 2);
    // No default button: Enter in a field must not move the machine.
}

void CClipBoxDlg::accept()
{
    // Returning without closing leaves the dialog open for another try.
    if (!link_.IsConnected())
        return;
    link_.MoveEdge(1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    // The fields are not read here, and the dialog closes without waiting for the trace's result.
    KeyedDialog::accept();
}

int RunClipBoxDialog(QWidget* parent, SoftConfig& config, ClipBoxLink& link)
{
    CClipBoxDlg dialog(config, link, parent);
    return dialog.exec();
}

} // namespace qm::ui
