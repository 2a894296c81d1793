/*
 * Builds, fills and reads back dialog rows from a table of Field entries, each of which ties a
 * control id and text key to a pointer to the variable it edits. AddFields creates the controls,
 * ShowFields copies the variables into them and ReadFields copies them back, so all three need the
 * same table and the controls must exist first. Load and Store hide the variable's own type by
 * passing its value as a double.
 */
#include "machine_ui/field_table.h"

#include "dialog_numbers/dialog_numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <vector>

namespace machine {
namespace {

double Load(const Field& field)
{
    return std::visit([](auto* v) { return static_cast<double>(*v); }, field.value);
}

void Store(const Field& field, double value, const Limits& limits)
{
    // The limits are cut to the range of the target type before the cast, because casting a double
    // that the type cannot hold is undefined. A double variable takes the value as it is.
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>)
                *v = value;
            else if constexpr (std::is_same_v<T, float>)
                *v = qm::ClampToFloat(value, static_cast<float>(std::max(limits.lo, -3.4e38)),
                                      static_cast<float>(std::min(limits.hi, 3.4e38)));
            else
                *v = qm::ClampToInt(value, static_cast<int>(std::max(limits.lo, -2147483648.0)),
                                    static_cast<int>(std::min(limits.hi, 2147483647.0)));
        },
        field.value);
}

} // namespace

void AddFields(qm::ui::KeyedDialog& dialog, QGridLayout& grid, std::span<const Field> fields, int row)
{
    for (const Field& field : fields) {
        if (field.kind == Field::Kind::Check) {
            auto* box = new QCheckBox(QString::fromUtf8(field.key), &dialog);
            qm::ui::SetControlId(*box, field.id);
            grid.addWidget(box, row++, 0, 1, 2);
            continue;
        }
        grid.addWidget(dialog.MakeLabel(field.key), row, 0);
        grid.addWidget(dialog.MakeEdit(field.id), row++, 1);
    }
}

void ShowFields(qm::ui::KeyedDialog& dialog, std::span<const Field> fields)
{
    for (const Field& field : fields) {
        if (field.kind == Field::Kind::Check) {
            if (auto* box = dialog.Control<QCheckBox>(field.id))
                box->setChecked(Load(field) != 0);
            continue;
        }
        double value = Load(field);
        // Showing can change the variable itself: the clamped value is stored first, and the edit
        // then shows what Load finds after conversion to the variable's type.
        if (field.onShow.active) {
            value = qm::ClampNum(value, field.onShow.lo, field.onShow.hi);
            Store(field, value, field.onShow);
        }
        dialog.SetNumber(field.id, Load(field), field.digits);
    }
}

bool ReadFields(qm::ui::KeyedDialog& dialog, std::span<const Field> fields)
{
    // Values are collected here and stored only after the last field has been read, so one refused
    // number leaves all the variables as they were.
    std::vector<std::optional<double>> values;
    for (const Field& field : fields) {
        if (field.kind == Field::Kind::Check) {
            // A check box that is not in the dialog reads as unticked and stores 0.
            auto* box = dialog.Control<QCheckBox>(field.id);
            values.emplace_back(box != nullptr && box->isChecked() ? 1.0 : 0.0);
            continue;
        }
        values.push_back(dialog.ReadNumber(field.id, field.key, field.onRead.lo, field.onRead.hi));
        if (!values.back())
            return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        Store(fields[i], *values[i], fields[i].onRead);
    return true;
}

} // namespace machine
