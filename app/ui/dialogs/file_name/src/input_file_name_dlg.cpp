/*
 * Builds the name dialog from a table that ties each edit field to its label and its member. The
 * name rule is applied twice: a validator blocks bad typing, and accept checks again because text
 * set by code passes the validator by. Members are written only after every field has passed, so a
 * refusal or Cancel leaves them as they were.
 */
#include "file_name/input_file_name_dlg.h"

#include "file_name/controller_file_name.h"
#include "qtkit/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <array>

namespace qm::ui {
namespace {

// The constructor, OnInitDialog and accept all loop over this table, so a further row gets its
// field, filling, check and storing from it.
const std::array<CInputFileNameDlg::Binding, 1> kBindings = {{
    {CInputFileNameDlg::kNameEdit, "FileName", &CInputFileNameDlg::m_FileName},
}};

// Refuses any text that is neither empty nor a controller file name.
class ControllerNameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Intermediate is never returned, so the edit field drops a keystroke at once when the result
    // would break the rule. The length is counted in UTF-8 bytes, not characters.
    State validate(QString& input, int&) const override
    {
        return input.isEmpty() || IsControllerFileName(input.toUtf8().toStdString()) ? Acceptable : Invalid;
    }
};

} // namespace

std::span<const CInputFileNameDlg::Binding> CInputFileNameDlg::Bindings() { return kBindings; }

CInputFileNameDlg::CInputFileNameDlg(QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(kResourceId, "InputFileName", parent, table)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (const Binding& binding : kBindings) {
        layout->addWidget(MakeLabel(binding.labelKey), row, 0);
        QLineEdit* edit = MakeEdit(binding.id);
        // The edit field is the validator's parent and deletes it.
        edit->setValidator(new ControllerNameValidator(edit));
        edit->setMinimumWidth(160);
        layout->addWidget(edit, row, 1);
        ++row;
    }
    QPushButton* ok = MakeButton(1, "Ok");
    QPushButton* cancel = MakeButton(2, "Cancel");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, row, 0, 1, 2);
    // The clicks are connected directly, not through the button box's own signals.
    connect(ok, &QPushButton::clicked, this, &CInputFileNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CInputFileNameDlg::reject);
    SetDefaultButton(1);
}

void CInputFileNameDlg::OnInitDialog()
{
    // setText does not consult the validator, so a member that breaks the rule is still shown and
    // is caught by accept.
    for (const Binding& binding : kBindings)
        Control<QLineEdit>(binding.id)->setText(QString::fromStdString(this->*binding.member));
}

void CInputFileNameDlg::accept()
{
    for (const Binding& binding : kBindings) {
        QLineEdit* edit = Control<QLineEdit>(binding.id);
        const std::string bytes = edit->text().toUtf8().toStdString();
        if (!bytes.empty() && !IsControllerFileName(bytes)) {
            MessageRequest request;
            request.parent = this;
            request.text = DialogText("FileNameInvalid");
            request.caption = windowTitle();
            request.icon = QMessageBox::Warning;
            ShowMessage(request);
            edit->setFocus();
            // Selecting the text lets the next typing replace the refused name.
            edit->selectAll();
            return;
        }
    }
    // Runs as a second pass so that no member changes while a later field could still be refused.
    for (const Binding& binding : kBindings)
        this->*binding.member = Control<QLineEdit>(binding.id)->text().toUtf8().toStdString();
    KeyedDialog::accept();
}

std::optional<std::string> AskControllerFileName(QWidget* parent, const std::string& initial)
{
    CInputFileNameDlg dialog(parent);
    dialog.m_FileName = initial;
    // Cancel gives no value, whereas OK on an empty field gives an empty string; the caller must
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_FileName;
}

} // namespace qm::ui
