// Forms built from binding tables: a column of labelled edits, and the
// check-then-read step of OK and Save that refuses bad text before anything
// is stored.
#pragma once

#include "option_dialogs/field_binding.h"

#include "dialogs/keyed_dialog.h"

#include <QLineEdit>
#include <QString>

class QGridLayout;

namespace qm::ui {

// Appends, for each field with an edit, its label (the key, plain text) and
// its edit (named by the id) as one row of the grid, from row `row` on.
template <class Record>
void AddEditRows(QWidget& owner, QGridLayout& grid, std::span<const FieldBinding<Record>> fields, int row = 0);
void AddEditRow(QWidget& owner, QGridLayout& grid, int row, const char* key, int id);

// Reads the fields into record when every text is a number; otherwise
// refuses the first bad one (message with caption, focus) and stores nothing.
template <class Record>
bool ReadCheckedFields(QWidget& root, const CLanguageTable& table, const QString& caption,
                       std::span<const FieldBinding<Record>> fields, Record& record)
{
    if (const auto refused = FirstRefusedField<Record>(root, fields)) {
        if (QLineEdit* edit = FieldEdit(root, refused->id))
            RefuseNumber(*edit, table, refused->key, caption);
        return false;
    }
    ReadFields<Record>(root, fields, record);
    return true;
}

template <class Record>
void AddEditRows(QWidget& owner, QGridLayout& grid, std::span<const FieldBinding<Record>> fields, int row)
{
    for (const FieldBinding<Record>& f : fields)
        if (f.kind == FieldKind::Real || f.kind == FieldKind::Integer)
            AddEditRow(owner, grid, row++, f.key, f.id);
}

} // namespace qm::ui
