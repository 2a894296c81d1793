/*
 * Translates a dialog during its first show event, before the base class handles it; later shows
 * skip this.
 */
#include "qtkit/translated_dialog.h"

#include "qtkit/widget_translation.h"

namespace qm::ui {

TranslatedDialog::TranslatedDialog(QWidget* parent, const CLanguageTable* table)
    : QDialog(parent), table_(table != nullptr ? table : &g_LanguageTable)
{
    // Keeps a translated parent from translating this dialog too.
    MarkTranslatedUnit(*this);
}

void TranslatedDialog::showEvent(QShowEvent* event)
{
    if (!translated_) {
        translated_ = true;
        TranslateWidget(*table_, *this);
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

} // namespace qm::ui
