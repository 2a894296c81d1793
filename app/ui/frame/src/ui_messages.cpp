#include "frame/ui_messages.h"

#include "qtkit/message_box.h"
#include "services/message_sink.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace {

class UiMessageSink final : public MessageSink {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        qm::ui::MessageRequest request;
        request.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        request.caption = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        request.icon = QMessageBox::Warning;
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        auto show = [request]() mutable {
            request.parent = QApplication::activeModalWidget();
            qm::ui::ShowMessage(request);
        };
        if (QThread::currentThread() == app->thread())
            show();
        else
            QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    }
};

UiMessageSink& Sink()
{
    static UiMessageSink sink;
    return sink;
}

} // namespace

void InstallUiMessageSink(bool install)
{
    if (install)
        SetMessageSink(&Sink());
    else if (GetMessageSink() == &Sink())
        SetMessageSink(nullptr);
}
