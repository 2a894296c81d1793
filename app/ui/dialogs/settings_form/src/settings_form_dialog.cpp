/*
 * Builds the controls of a settings dialog from a table of field rows and moves values between
 * them and the SoftConfig record. BuildRows has to run before OnInitDialog, which finds the
 * controls by the ids given there, holds the values to their limits and shows them. On OK, accept
 * calls ReadFields, which hands the values to StoreField once all of them have been read without a
 * refusal. In between, values travel as double whatever the type of the member.
 */
#include "settings_form/settings_form_dialog.h"

#include "dialog_numbers/dialog_numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cfloat>
#include <cmath>

namespace qm::ui {

// `*f` is the pointer to member held by the variant, and `config.*` applies it to the record. Both
// float and int32 fit a double exactly, so nothing is lost on the way out.
double FieldValue(const SoftConfig& config, const SettingsField& field)
{
    if (const auto* f = std::get_if<float SoftConfig::*>(&field.member))
        return config.**f;
    return config.*std::get<std::int32_t SoftConfig::*>(field.member);
}

// The way back narrows, so a double need not return unchanged: 0.1 kept in a float reads back as
// about 0.1000000015.
void StoreField(SoftConfig& config, const SettingsField& field, double value)
{
    if (const auto* f = std::get_if<float SoftConfig::*>(&field.member)) {
        config.**f = ClampToFloat(value, -FLT_MAX, FLT_MAX);
        return;
    }
    config.*std::get<std::int32_t SoftConfig::*>(field.member) = ClampToInt(value, INT32_MIN, INT32_MAX);
}

SettingsFormDialog::SettingsFormDialog(int resourceId, const char* captionKey, SoftConfig& config,
                                       std::span<const SettingsField> fields, QWidget* parent,
                                       const CLanguageTable* table)
    : KeyedDialog(resourceId, captionKey, parent, table), config_(config), fields_(fields)
{
}

void SettingsFormDialog::accept()
{
    if (ReadFields())
        KeyedDialog::accept();
}

QWidget* SettingsFormDialog::MakeControl(const SettingsField& field)
{
    switch (field.kind) {
    case FieldKind::Check: {
        auto* box = new QCheckBox(QString::fromUtf8(field.labelKey), this);
        // clicked comes from the user alone; setChecked in ShowField does not raise it, so
        // OnInitDialog calls ApplyEnabling itself.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
        return box;
    }
    case FieldKind::Number:
    case FieldKind::Integer: return MakeEdit(field.id);
    case FieldKind::Level: {
        auto* list = new QComboBox(this);
        for (const char* key : field.entries)
            list->addItem(QString::fromUtf8(key)); // translated at opening
        return list;
    }
    case FieldKind::NumberList: {
        auto* list = new QComboBox(this);
        list->setEditable(true);
        // Without this, Enter in the edit would add the typed text to the list.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMinimumWidth(120);
        for (const char* entry : field.entries)
            list->addItem(QString::fromUtf8(entry));
        SetControlId(*list->lineEdit(), field.id); // the text is read as a number field
        return list;
    }
    case FieldKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        // The bar counts in whole steps, and a fractional limit loses its fraction: 99.5 would
        // become 99.
        slider->setRange(static_cast<int>(field.lo), static_cast<int>(field.hi));
        slider->setMinimumWidth(240);
        return slider;
    }
    }
    // BuildRows dereferences the result, so a new FieldKind needs a case above.
    return nullptr;
}

QGridLayout* SettingsFormDialog::BuildRows()
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const SettingsField& field : fields_) {
        QWidget* control = MakeControl(field);
        SetControlId(*control, field.id);
        if (field.kind == FieldKind::Check) {
            grid->addWidget(control, row++, 0, 1, 2, Qt::AlignLeft);
        } else if (field.labelKey != nullptr && *field.labelKey != '\0') {
            QLabel* label = MakeLabel(field.labelKey);
            label->setBuddy(control);
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row++, 1);
        } else {
            grid->addWidget(control, row++, 0, 1, 2);
        }
    }
    return grid;
}

void SettingsFormDialog::OnInitDialog()
{
    for (const SettingsField& field : fields_) {
        if (field.kind == FieldKind::Level)
            for (std::size_t i = 0; i < field.entries.size(); ++i)
                Control<QComboBox>(field.id)->setItemText(static_cast<int>(i), DialogText(field.entries[i]));
        // Check fields stay out because a row that leaves lo and hi at 0 would turn a stored 1
        // into 0. The store happens at opening, so the record can change even when the dialog is
        // then cancelled.
        if (field.kind != FieldKind::Check)
            StoreField(config_, field, ClampNum(FieldValue(config_, field), field.lo, field.hi));
        ShowField(field);
    }
    ApplyEnabling();
}

void SettingsFormDialog::ShowField(const SettingsField& field)
{
    const double value = FieldValue(config_, field);
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::NumberList: SetNumber(field.id, value, field.digits); break;
    case FieldKind::Integer: SetNumber(field.id, value, 0); break;
    case FieldKind::Check: Control<QCheckBox>(field.id)->setChecked(value != 0.0); break;
    // With lo = 1, a stored 3 selects entry 2, and ReadField turns entry 2 back into 3.
    case FieldKind::Level: Control<QComboBox>(field.id)->setCurrentIndex(static_cast<int>(value - field.lo)); break;
    case FieldKind::Slider: Control<QSlider>(field.id)->setValue(static_cast<int>(value)); break;
    }
}

// The label beside a disabled control stays as it is, and ReadFields still reads the disabled
// field.
void SettingsFormDialog::ApplyEnabling()
{
    for (const SettingsField& field : fields_)
        if (field.enabledBy != 0)
            if (auto* box = Control<QCheckBox>(field.enabledBy))
                if (QWidget* control = findChild<QWidget*>(ControlName(field.id)))
                    control->setEnabled(box->isChecked());
}

std::optional<double> SettingsFormDialog::ReadField(const SettingsField& field)
{
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::NumberList: return ReadNumber(field.id, field.labelKey, field.lo, field.hi);
    case FieldKind::Integer:
        if (const std::optional<int> v =
                ReadInt(field.id, field.labelKey, static_cast<int>(field.lo), static_cast<int>(field.hi)))
            return *v;
        return std::nullopt;
    case FieldKind::Check: return Control<QCheckBox>(field.id)->isChecked() ? 1 : 0;
    case FieldKind::Level: {
        const int entry = Control<QComboBox>(field.id)->currentIndex();
        // No selection is index -1 and counts as the first entry, so the result is lo.
        return field.lo + (entry < 0 ? 0 : entry);
    }
    case FieldKind::Slider: return Control<QSlider>(field.id)->value();
    }
    return std::nullopt;
}

bool SettingsFormDialog::ReadFields()
{
    std::vector<double> values;
    values.reserve(fields_.size());
    // Two passes keep the record whole: if the third field is refused, the first two have been
    // read but not stored.
    for (const SettingsField& field : fields_) {
        const std::optional<double> value = ReadField(field);
        if (!value)
            return false;
        values.push_back(*value);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i)
        StoreField(config_, fields_[i], values[i]);
    return true;
}

} // namespace qm::ui
