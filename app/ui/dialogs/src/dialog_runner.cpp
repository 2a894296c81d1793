/*
 * Answers requests for dialogs, messages and file names in two ways. ProgramRunner puts them to
 * the user; RecordingDialogRunner logs each request and replies from answers queued beforehand.
 * Scripts, confirmations and files have separate first-in first-out queues, so order matters only
 * within one kind. A queue that has run out answers with a refusal: a rejected dialog, false or no
 * file.
 */
#include "dialogs/dialog_runner.h"

#include "qtkit/message_box.h"
#include "qtkit/prompts.h"

#include <QDialog>

namespace qm::ui {
namespace {

class ProgramRunner final : public DialogRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }

    void ShowError(const QString& text) override
    {
        MessageRequest request;
        request.text = text;
        request.caption = QStringLiteral("Error");
        request.icon = QMessageBox::Critical;
        ShowMessage(request);
    }

    void Inform(QWidget* parent, const QString& text, const QString& caption) override
    {
        ShowInfo(parent, text, caption);
    }

    bool Confirm(QWidget* parent, const QString& text, const QString& caption) override
    {
        MessageRequest request;
        request.parent = parent;
        request.text = text;
        request.caption = caption;
        request.icon = QMessageBox::Question;
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        // Any result other than Yes counts as a refusal.
        return ShowMessage(request) == QMessageBox::Yes;
    }

    std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return AskFile(FileRequest(PromptKind::OpenFile, parent, caption, filter, {}));
    }

    std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                                          const QString& defaultSuffix) override
    {
        return AskFile(FileRequest(PromptKind::SaveFile, parent, caption, filter, defaultSuffix));
    }

private:
    static PromptRequest FileRequest(PromptKind kind, QWidget* parent, const QString& caption, const QString& filter,
                                     const QString& suffix)
    {
        PromptRequest request;
        request.kind = kind;
        request.parent = parent;
        request.caption = caption;
        request.filter = filter;
        request.defaultSuffix = suffix;
        return request;
    }
};

// Moves the value out before pop_front destroys it. An empty queue gives nullopt, which the
// callers turn into their refusal.
template <class T>
std::optional<T> TakeFront(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

DialogRunner& ProgramDialogRunner()
{
    // Built on the first call and shared by all later ones; callers get a reference and must not
    // delete it.
    static ProgramRunner runner;
    return runner;
}

int RecordingDialogRunner::Run(QDialog& dialog)
{
    // Logged before the script runs, so a title the script changes is not seen here. The object
    // name takes the text slot, which makes Texts() return it for dialogs.
    requests_.push_back({Kind::Run, dialog.parentWidget(), dialog.objectName(), dialog.windowTitle(), {}});
    const std::optional<DialogScript> script = TakeFront(scripts_);
    // An exhausted queue and a queued empty script both reject, but the empty script uses up its
    // turn. Going through reject() still runs the dialog's own closing code.
    if (!script || !*script) {
        dialog.reject();
        return QDialog::Rejected;
    }
    // Shown without exec(), so show handlers run but no modal loop starts; the script drives the
    // dialog directly. Its return value is the result, whatever the dialog itself holds, and
    // hide() neither accepts nor rejects.
    dialog.show();
    const int result = (*script)(dialog);
    dialog.hide();
    return result;
}

void RecordingDialogRunner::ShowError(const QString& text)
{
    // The caption repeats the one ProgramRunner uses, so a change there belongs here too.
    requests_.push_back({Kind::Error, nullptr, text, QStringLiteral("Error"), {}});
}

void RecordingDialogRunner::Inform(QWidget* parent, const QString& text, const QString& caption)
{
    requests_.push_back({Kind::Inform, parent, text, caption, {}});
}

bool RecordingDialogRunner::Confirm(QWidget* parent, const QString& text, const QString& caption)
{
    requests_.push_back({Kind::Confirm, parent, text, caption, {}});
    return TakeFront(confirms_).value_or(false);
}

std::optional<QString> RecordingDialogRunner::ChooseOpenFile(QWidget* parent, const QString& caption,
                                                             const QString& filter)
{
    requests_.push_back({Kind::OpenFile, parent, {}, caption, filter});
    return TakeFile();
}

// The suffix is neither logged nor added: the path comes back exactly as queued.
std::optional<QString> RecordingDialogRunner::ChooseSaveFile(QWidget* parent, const QString& caption,
                                                             const QString& filter, const QString& /*defaultSuffix*/)
{
    requests_.push_back({Kind::SaveFile, parent, {}, caption, filter});
    return TakeFile();
}

// A nullopt is stored as an entry of its own, so a cancelled prompt takes a turn. After queueing
// nullopt and then "a.txt", the first prompt is cancelled and the second gets "a.txt".
void RecordingDialogRunner::QueueFile(const std::optional<QString>& path)
{
    files_.push_back({path.has_value(), path.value_or(QString())});
}

std::optional<QString> RecordingDialogRunner::TakeFile()
{
    // A queued cancel must be removed here, or it would block the paths behind it. To the caller
    // it looks the same as an empty queue.
    if (files_.empty() || !files_.front().given) {
        if (!files_.empty())
            files_.pop_front();
        return std::nullopt;
    }
    const QString path = files_.front().path;
    files_.pop_front();
    return path;
}

// One entry per request in the order made; file prompts contribute an empty string, so positions
// match the log.
std::vector<QString> RecordingDialogRunner::Texts() const
{
    std::vector<QString> texts;
    for (const Request& r : requests_)
        texts.push_back(r.text);
    return texts;
}

} // namespace qm::ui
