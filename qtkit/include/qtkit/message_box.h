// The one seam for message boxes: every box of a program is asked for here.
// By default it shows a modal QMessageBox; a test installs a handler (or a
// MessageRecorder) that records the request and answers at once, so that no
// modal box blocks a test.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qm::ui {

struct MessageRequest {
    QWidget* parent = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows the box (or passes it to the installed handler) and returns the
// button chosen. Must be called on the GUI thread.
QMessageBox::StandardButton ShowMessage(const MessageRequest& request);

// An information box with an OK button.
void ShowInfo(QWidget* parent, const QString& text, const QString& caption);

// Installs a handler in place of the real box; an empty one restores it.
void SetMessageHandler(MessageHandler handler);

// Records every request while it lives and answers each with the next
// queued button, or with the request's default button (else its first one).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void QueueAnswer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    const std::vector<MessageRequest>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<MessageRequest> requests_;
    std::vector<QMessageBox::StandardButton> answers_;
};

} // namespace qm::ui
