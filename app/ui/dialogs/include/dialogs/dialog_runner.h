// How callers open modal dialogs and ask the user: a dialog run to its end,
// the parentless "Error" box, an information box, a yes/no question and the
// file choosers. The program's runner shows them (boxes and choosers through
// the message and prompt seams); a test hands its caller a
// RecordingDialogRunner, which records each request and answers at once.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace qm::ui {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs the dialog modally; its result code.
    virtual int Run(QDialog& dialog) = 0;
    // A box without an owner window, captioned "Error".
    virtual void ShowError(const QString& text) = 0;
    virtual void Inform(QWidget* parent, const QString& text, const QString& caption) = 0;
    // True for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text, const QString& caption) = 0;
    // A file to read, or to write (Qt asks before one is replaced); empty
    // when cancelled. filter: "Name (*.ext);;All Files (*)".
    virtual std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                                                  const QString& defaultSuffix) = 0;
};

// The program's runner.
DialogRunner& ProgramDialogRunner();

class RecordingDialogRunner final : public DialogRunner {
public:
    enum class Kind { Run, Error, Inform, Confirm, OpenFile, SaveFile };
    struct Request {
        Kind kind = Kind::Run;
        QWidget* parent = nullptr;
        QString text;    // boxes; the dialog's object name for Run
        QString caption; // boxes and choosers; the window title for Run
        QString filter;
    };
    // Answers one Run request (the dialog is shown, never run modally) and
    // returns its result code; without a script a run is rejected.
    using DialogScript = std::function<int(QDialog&)>;

    int Run(QDialog& dialog) override;
    void ShowError(const QString& text) override;
    void Inform(QWidget* parent, const QString& text, const QString& caption) override;
    bool Confirm(QWidget* parent, const QString& text, const QString& caption) override;
    std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& caption, const QString& filter) override;
    std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                                          const QString& defaultSuffix) override;

    // Queued answers, used in order; a question without one is answered No,
    // a chooser without one is cancelled.
    void QueueDialog(DialogScript script) { scripts_.push_back(std::move(script)); }
    void QueueConfirm(bool yes) { confirms_.push_back(yes); }
    void QueueFile(const std::optional<QString>& path);

    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<QString> Texts() const;
    void Clear() { requests_.clear(); }

private:
    struct FileAnswer {
        bool given = false;
        QString path;
    };
    std::optional<QString> TakeFile();

    std::vector<Request> requests_;
    std::deque<DialogScript> scripts_;
    std::deque<bool> confirms_;
    std::deque<FileAnswer> files_;
};

} // namespace qm::ui
