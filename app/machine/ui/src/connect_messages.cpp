#include "machine_ui/connect_messages.h"

#include "language/language_table.h"
#include "qtkit/message_box.h"

namespace machine {
namespace {

QString Text(const std::string& key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return QString::fromStdString(text);
}

} // namespace

void ShowConnectMessages(QWidget* owner, const ConnectResult& result)
{
    for (const std::string& key : result.messages) {
        qm::ui::MessageRequest request;
        request.text = Text(key);
        if (key == "CardTypeErr") {
            request.caption = QStringLiteral("Error");
            request.icon = QMessageBox::Critical;
        } else {
            request.parent = owner;
            std::string title;
            g_LanguageTable.GetInfoText("SoftTitle", title);
            request.caption = QString::fromStdString(title);
            if (key == "UsbResetDenied")
                request.text.replace(QStringLiteral("%s"), QString::fromStdString(result.deniedNode));
        }
        qm::ui::ShowMessage(request);
    }
}

} // namespace machine
