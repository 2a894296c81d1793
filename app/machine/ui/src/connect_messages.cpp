#include "machine_ui/connect_messages.h"

#include "language/language_table.h"
#include "dialogs/dialog_runner.h"

namespace machine {
namespace {

QString Text(const std::string& key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return QString::fromStdString(text);
}

} // namespace

void ShowConnectMessages(qm::ui::DialogRunner& runner, QWidget* owner, const ConnectResult& result)
{
    for (const std::string& key : result.messages) {
        QString text = Text(key);
        if (key == "CardTypeErr") {
            runner.ShowError(text);
            continue;
        }
        if (key == "UsbResetDenied")
            text.replace(QStringLiteral("%s"), QString::fromStdString(result.deniedNode));
        std::string title;
        g_LanguageTable.GetInfoText("SoftTitle", title);
        runner.Inform(owner, text, QString::fromStdString(title));
    }
}

void ShowConnectMessages(QWidget* owner, const ConnectResult& result)
{
    ShowConnectMessages(qm::ui::ProgramDialogRunner(), owner, result);
}

} // namespace machine
