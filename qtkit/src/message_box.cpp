/*
 * Routes message boxes to one process-wide handler, or to a modal QMessageBox when none is set.
 * MessageRecorder installs itself as the handler, answering from its queue in order and then with
 * default buttons.
 */
#include "qtkit/message_box.h"

#include <utility>

namespace qm::ui {

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

// Walks the button bits upwards, so "first" means the lowest value and not the position on screen:
// Ok | Cancel gives Ok. An empty set gives NoButton.
QMessageBox::StandardButton FirstButton(QMessageBox::StandardButtons buttons)
{
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    }
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton ShowMessage(const MessageRequest& request)
{
    if (Handler())
        return Handler()(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

void ShowInfo(QWidget* parent, const QString& text, const QString& caption)
{
    MessageRequest request;
    request.parent = parent;
    request.text = text;
    request.caption = caption;
    ShowMessage(request);
}

void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }

MessageRecorder::MessageRecorder()
{
    SetMessageHandler([this](const MessageRequest& request) {
        requests_.push_back(request);
        if (!answers_.empty()) {
            const QMessageBox::StandardButton answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        }
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                              : FirstButton(request.buttons);
    });
}

// This clears the handler and does not bring back an earlier one, so recorders must not be nested.
MessageRecorder::~MessageRecorder() { SetMessageHandler({}); }

} // namespace qm::ui
