/*
 * Routes messages raised through the MessageSink interface to warning boxes. InstallUiMessageSink
 * registers one sink that lives until the program ends, and on removal clears the slot only if
 * that sink is still the current one, so another sink stays installed.
 */
#include "frame/ui_messages.h"

#include "qtkit/message_box.h"
#include "services/message_sink.h"
#include "work/job_messages.h"

namespace {

class UiMessageSink final : public MessageSink {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        qm::ui::MessageRequest request;
        // A string_view need not end in a zero byte, so the length goes along.
        request.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        request.caption = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        request.icon = QMessageBox::Warning;
        ShowMessageOverModal(request);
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
