/*
 * Gives the settings pages their common way of building controls. Each Make method creates a child
 * of the page, and those that take an id attach it so that the control can be found again through
 * Control. Captions start out as the bare key, while DialogText and FillCombo fetch translated
 * text from the language table in the services.
 */
#include "machine_ui/mach_opt_page.h"

#include "dialogs/keyed_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace machine {

MachOptPage::MachOptPage(int templateId, const PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), templateId_(templateId)
{
    setObjectName(QStringLiteral("page%1").arg(templateId));
}

QString MachOptPage::DialogText(const char* key) const
{
    std::string text;
    services_.table->GetDialogText(key, text);
    return QString::fromStdString(text);
}

// Plain text keeps Qt from reading markup into a caption that happens to contain tags.
QLabel* MachOptPage::MakeLabel(const char* key)
{
    auto* label = new QLabel(QString::fromUtf8(key), this);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* MachOptPage::MakeEdit(int id)
{
    auto* edit = new QLineEdit(this);
    qm::ui::SetControlId(*edit, id);
    return edit;
}

QCheckBox* MachOptPage::MakeCheck(int id, const char* key)
{
    auto* box = new QCheckBox(QString::fromUtf8(key), this);
    qm::ui::SetControlId(*box, id);
    return box;
}

QRadioButton* MachOptPage::MakeRadio(int id, const char* key)
{
    auto* radio = new QRadioButton(QString::fromUtf8(key), this);
    qm::ui::SetControlId(*radio, id);
    return radio;
}

QComboBox* MachOptPage::MakeCombo(int id)
{
    auto* combo = new QComboBox(this);
    qm::ui::SetControlId(*combo, id);
    return combo;
}

// Inside a dialog Qt makes push buttons auto-default, and Enter in a field could then press this
// one.
QPushButton* MachOptPage::MakeButton(int id, const char* key)
{
    auto* button = new QPushButton(QString::fromUtf8(key), this);
    button->setAutoDefault(false);
    qm::ui::SetControlId(*button, id);
    return button;
}

// Takes two grid cells, the label at column and the edit at column + 1. The buddy link lets a
// shortcut in the label's text move the focus to the edit.
QLineEdit* MachOptPage::AddEdit(QGridLayout& grid, int row, const char* key, int id, int column)
{
    QLabel* label = MakeLabel(key);
    QLineEdit* edit = MakeEdit(id);
    label->setBuddy(edit);
    grid.addWidget(label, row, column);
    grid.addWidget(edit, row, column + 1);
    return edit;
}

// Does nothing when the page has no combo with this id. Old items are dropped first, so a second
// call doesn't double the list, and the item index follows the order of keys. With literal set,
// the keys themselves are shown.
void MachOptPage::FillCombo(int id, const std::vector<const char*>& keys, bool literal)
{
    auto* combo = Control<QComboBox>(id);
    if (combo == nullptr)
        return;
    combo->clear();
    for (const char* key : keys)
        combo->addItem(literal ? QString::fromUtf8(key) : DialogText(key));
}

} // namespace machine
