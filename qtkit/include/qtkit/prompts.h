// Prompts beside the message boxes of message_box.h, through the same kind
// of seam: an integer (optionally masked, for numeric passwords), a masked
// password text and a file to open or save (folders: folder_prompt.h). By
// default each shows its Qt dialog; a test installs a PromptRecorder that
// records the request and answers at once. A masked answer is never recorded.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace qm::ui {

enum class PromptKind { Integer, Password, OpenFile, SaveFile };

struct PromptRequest {
    PromptKind kind = PromptKind::Integer;
    QWidget* parent = nullptr;
    QString caption;
    QString label;          // integer and password prompts
    QString initial;        // the value or file shown first
    QString filter;         // file prompts: "Name (*.ext);;All Files (*)"
    QString defaultSuffix;  // file prompts, without the dot
    bool masked = false;    // integer prompts: shown as dots
    bool confirmOverwrite = true; // save prompts
};

// The answer: the integer as decimal text, the password, the path; empty
// when the user cancelled.
using PromptHandler = std::function<std::optional<QString>(const PromptRequest&)>;

std::optional<int> AskInteger(const PromptRequest& request);
std::optional<QString> AskPassword(const PromptRequest& request);
std::optional<QString> AskFile(const PromptRequest& request);

// The dialog AskInteger and AskPassword show (for screenshots): a label, a
// line edit named "value" and OK and Cancel; OK is enabled only while an
// integer prompt holds a 32-bit integer.
std::unique_ptr<QDialog> MakeValueDialog(const PromptRequest& request);

// Installs a handler in place of the real dialogs; an empty one restores them.
void SetPromptHandler(PromptHandler handler);

// Records every prompt while it lives and answers each with the next queued
// answer, or as a cancel when none is queued.
class PromptRecorder {
public:
    PromptRecorder();
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    void QueueAnswer(const QString& answer) { answers_.push_back({true, answer}); }
    void QueueCancel() { answers_.push_back({false, {}}); }
    const std::vector<PromptRequest>& Requests() const { return requests_; }
    std::size_t Pending() const { return answers_.size(); }

private:
    std::vector<PromptRequest> requests_;
    struct Answer {
        bool given = false;
        QString text;
    };
    std::vector<Answer> answers_;
};

} // namespace qm::ui
