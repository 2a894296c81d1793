// A keyed dialog whose controls are one binding table over one record: the
// record is shown when the dialog opens, and OK reads it back after every
// text has passed the check.
#pragma once

#include "option_dialogs/field_form.h"

namespace qm::ui {

template <class Record>
class FieldDialog : public KeyedDialog {
public:
    // Set by the caller before the dialog runs; the values after OK.
    Record Values{};

    void accept() override
    {
        if (ReadCheckedFields<Record>(*this, Table(), windowTitle(), fields_, Values))
            KeyedDialog::accept();
    }

protected:
    FieldDialog(int resourceId, const char* captionKey, std::span<const FieldBinding<Record>> fields, QWidget* parent,
                const CLanguageTable* table)
        : KeyedDialog(resourceId, captionKey, parent, table), fields_(fields)
    {
    }
    void OnInitDialog() override { ShowFields<Record>(*this, fields_, Values); }

private:
    std::span<const FieldBinding<Record>> fields_;
};

} // namespace qm::ui
