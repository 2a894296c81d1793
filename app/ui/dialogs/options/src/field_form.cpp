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

void AddOkCancel(KeyedDialog& dialog, QGridLayout& grid)
{
    QPushButton* ok = dialog.MakeButton(1, "Ok");
    QPushButton* cancel = dialog.MakeButton(2, "Cancel");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid.addLayout(buttons, grid.rowCount(), 0, 1, std::max(1, grid.columnCount()));
    dialog.SetDefaultButton(1);
}

} // namespace qm::ui
