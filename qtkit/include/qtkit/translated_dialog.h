// The base of every dialog of the suite: translates itself through the
// language table once, when it is first shown, and then calls
// OnInitDialog(), where a dialog fills in texts that are not plain keys.
// Its window title and widget texts are set to language keys when built.
#pragma once

#include "language/language_table.h"

#include <QDialog>

namespace qm::ui {

class TranslatedDialog : public QDialog {
public:
    explicit TranslatedDialog(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    const CLanguageTable& Table() const { return *table_; }
    bool Translated() const { return translated_; }

protected:
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* event) override;

private:
    const CLanguageTable* table_;
    bool translated_ = false;
};

} // namespace qm::ui
