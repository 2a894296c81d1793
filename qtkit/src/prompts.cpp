/*
 * Shows integer, password and file prompts, or hands them to one process-wide handler. The public
 * Ask functions go through Ask, which fixes the request's kind and then picks the handler, the
 * value dialog or the file dialog. Answers travel as text, and AskInteger alone converts its
 * answer. PromptRecorder installs itself as the handler while it lives.
 */
#include "qtkit/prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <utility>

namespace qm::ui {

namespace {

PromptHandler& Handler()
{
    static PromptHandler handler;
    return handler;
}

std::optional<QString> RunValueDialog(const PromptRequest& request)
{
    std::unique_ptr<QDialog> dialog = MakeValueDialog(request);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // MakeValueDialog gives its line edit this object name; the two must stay the same.
    return dialog->findChild<QLineEdit*>(QStringLiteral("value"))->text();
}

std::optional<QString> RunFileDialog(const PromptRequest& request)
{
    QFileDialog dialog(request.parent, request.caption, request.initial, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    switch (request.kind) {
    case PromptKind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt option is the negative of the request's flag, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    default:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> Ask(PromptRequest request, PromptKind kind)
{
    // The kind is set before the handler is called, so a recorder sees the kind of the function
    // used, whatever the caller left in the request.
    request.kind = kind;
    if (Handler())
        return Handler()(request);
    if (kind == PromptKind::Integer || kind == PromptKind::Password)
        return RunValueDialog(request);
    return RunFileDialog(request);
}

} // namespace

std::unique_ptr<QDialog> MakeValueDialog(const PromptRequest& request)
{
    auto dialog = std::make_unique<QDialog>(request.parent);
    dialog->setWindowTitle(request.caption);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(request.label, dialog.get()));
    auto* edit = new QLineEdit(request.initial, dialog.get());
    edit->setObjectName(QStringLiteral("value"));
    const bool integer = request.kind == PromptKind::Integer;
    // A password is masked even if the request's masked flag is false.
    if (request.masked || !integer)
        edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    if (integer) {
        // The validator alone still allows unfinished input such as "-" or an empty field, so OK
        // is also tied to hasAcceptableInput.
        edit->setValidator(new QIntValidator(INT_MIN, INT_MAX, edit));
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        const auto check = [edit, ok] { ok->setEnabled(edit->hasAcceptableInput()); };
        QObject::connect(edit, &QLineEdit::textChanged, ok, check);
        // The initial text was set before the signal was connected, so the state of OK is worked
        // out once here; an empty initial text starts with OK disabled.
        check();
    }
    return dialog;
}

std::optional<int> AskInteger(const PromptRequest& request)
{
    const std::optional<QString> text = Ask(request, PromptKind::Integer);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // A handler's answer has not passed the validator, so it is parsed with a check: " 42 " gives
    // 42, while "4x" or a number beyond 32 bits gives nothing, just like Cancel.
    const int value = text->trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> AskPassword(const PromptRequest& request) { return Ask(request, PromptKind::Password); }

std::optional<QString> AskFile(const PromptRequest& request)
{
    // Any kind other than SaveFile becomes OpenFile, including the default Integer of an untouched
    // request.
    return Ask(request, request.kind == PromptKind::SaveFile ? PromptKind::SaveFile : PromptKind::OpenFile);
}

void SetPromptHandler(PromptHandler handler) { Handler() = std::move(handler); }

PromptRecorder::PromptRecorder()
{
    SetPromptHandler([this](const PromptRequest& request) -> std::optional<QString> {
        requests_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        // The answer is copied because the erase on the next line would invalidate a reference.
        const Answer answer = answers_.front();
        answers_.erase(answers_.begin());
        if (!answer.given)
            return std::nullopt;
        return answer.text;
    });
}

PromptRecorder::~PromptRecorder() { SetPromptHandler({}); }

} // namespace qm::ui
