/*
 * Turns a worker's message into a warning box on the GUI thread, above the active modal widget.
 * The sink builds the request on the calling thread, then passes just the display to the GUI
 * thread and blocks the caller until the box is answered.
 */
#include "work/job_messages.h"

#include "language/language_table.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

qm::ui::MessageRequest RequestOf(const WorkerMessage& message)
{
    qm::ui::MessageRequest request;
    if (message.keyed) {
        std::string text;
        g_LanguageTable.GetDialogText(std::string(message.text), text);
        std::string caption;
        g_LanguageTable.GetInfoText("SoftTitle", caption);
        request.text = QString::fromStdString(text);
        request.caption = QString::fromStdString(caption);
    } else {
        request.text = Text(message.text);
        request.caption = Text(message.caption);
    }
    request.icon = QMessageBox::Warning;
    return request;
}

} // namespace

void ShowMessageOverModal(qm::ui::MessageRequest request)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    auto show = [request]() mutable {
        // Looked up when the lambda runs, because widgets may be touched only on the GUI thread.
        request.parent = QApplication::activeModalWidget();
        qm::ui::ShowMessage(request);
    };
    // A blocking queued call to the caller's own thread would deadlock, so the GUI thread shows
    // directly.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

JobState::MessageSink GuiJobMessageSink()
{
    return [](const WorkerMessage& message) { ShowMessageOverModal(RequestOf(message)); };
}
