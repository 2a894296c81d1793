/*
 * Fetches interface texts from the global language table as QStrings and shows errors under the
 * translated program title. The four text functions differ only in the table method they hand to
 * Look, which calls it through a member pointer and converts the result from UTF-8.
 */
#include "frame/ui_text.h"

#include "language/language_table.h"
#include "qtkit/message_box.h"

namespace {

template <typename Lookup>
QString Look(const char* key, Lookup lookup)
{
    std::string text;
    (g_LanguageTable.*lookup)(key, text);
    return QString::fromStdString(text);
}

} // namespace

QString MenuText(const char* key) { return Look(key, &CLanguageTable::GetMenuText); }
QString InfoText(const char* key) { return Look(key, &CLanguageTable::GetInfoText); }
QString ControlText(const char* key) { return Look(key, &CLanguageTable::GetControlText); }
QString DialogText(const char* key) { return Look(key, &CLanguageTable::GetDialogText); }

void ShowError(QWidget* parent, const QString& text)
{
    qm::ui::MessageRequest request;
    request.parent = parent;
    request.text = text;
    request.caption = InfoText("SoftTitle");
    request.icon = QMessageBox::Warning;
    qm::ui::ShowMessage(request);
}
