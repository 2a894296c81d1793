/*
 * Builds one labelled edit row; the edit gets its id as its name, which is how the binding
 * functions find it again.
 */
#include "option_dialogs/field_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qm::ui {

void AddEditRow(QWidget& owner, QGridLayout& grid, int row, const char* key, int id)
{
    auto* label = new QLabel(QString::fromUtf8(key), &owner);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(&owner);
    SetControlId(*edit, id);
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
}

} // namespace qm::ui
