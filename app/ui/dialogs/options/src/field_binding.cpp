/*
 * Moves single values between a form's controls and doubles, for the templates that walk a binding
 * table. Controls are looked up by id at each call, and a missing one is skipped when writing. The
 * caller runs FieldTextRefused over the fields before TakeFieldValue, which turns unreadable text
 * into 0 without a word.
 */
#include "option_dialogs/field_binding.h"

#include "dialog_numbers/dialog_numbers.h"
#include "profile/number_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <climits>
#include <cmath>

namespace qm::ui {
namespace {

template <class T>
T* Find(const QWidget& root, int id)
{
    return root.findChild<T*>(QStringLiteral("id%1").arg(id));
}

std::optional<double> ParsedText(const QWidget& root, int id)
{
    const QLineEdit* edit = FieldEdit(root, id);
    // A missing edit counts as unreadable text, so FieldTextRefused reports it as refused.
    if (edit == nullptr)
        return std::nullopt;
    return ParseFiniteNumber(edit->text().toUtf8().toStdString());
}

} // namespace

QLineEdit* FieldEdit(const QWidget& root, int id) { return Find<QLineEdit>(root, id); }

double LimitValue(FieldKind kind, const Limits& limits, double value)
{
    switch (kind) {
    case FieldKind::Real:
        return limits.Any() ? ClampNum(value, limits.lo, limits.hi) : value;
    case FieldKind::Integer:
        // An open side is infinite, and converting infinity to int is undefined, so the bounds are
        // brought into int range first.
        return ClampToInt(value, static_cast<int>(std::max<double>(limits.lo, INT_MIN)),
                          static_cast<int>(std::min<double>(limits.hi, INT_MAX)));
    case FieldKind::Check:
    case FieldKind::Choice:
        return limits.Any() ? ClampNum(value, limits.lo, limits.hi) : value;
    }
    return value;
}

void PutFieldValue(QWidget& root, int id, FieldKind kind, int digits, double value)
{
    switch (kind) {
    case FieldKind::Real:
        if (QLineEdit* edit = FieldEdit(root, id))
            edit->setText(QString::fromStdString(FormatFixed(value, digits)));
        break;
    case FieldKind::Integer:
        if (QLineEdit* edit = FieldEdit(root, id))
            edit->setText(QString::fromStdString(FormatInt(static_cast<long long>(value))));
        break;
    case FieldKind::Check:
        if (auto* button = Find<QAbstractButton>(root, id))
            button->setChecked(value != 0.0);
        break;
    case FieldKind::Choice:
        if (auto* combo = Find<QComboBox>(root, id)) {
            const int last = combo->count() - 1;
            // The negated test sends NaN to the first item as well. With three items, 7 selects
            // index 2 and 1.9 selects index 1.
            combo->setCurrentIndex(!(value > 0.0) ? 0 : value >= last ? last : static_cast<int>(value));
        }
        break;
    }
}

double TakeFieldValue(const QWidget& root, int id, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Real:
    case FieldKind::Integer:
        return ParsedText(root, id).value_or(0.0);
    case FieldKind::Check:
        if (auto* button = Find<QAbstractButton>(root, id))
            return button->isChecked() ? 1.0 : 0.0;
        return 0.0;
    case FieldKind::Choice:
        // Index -1, nothing selected, is read as 0.
        if (auto* combo = Find<QComboBox>(root, id))
            return combo->currentIndex() < 0 ? 0.0 : combo->currentIndex();
        return 0.0;
    }
    return 0.0;
}

bool FieldTextRefused(const QWidget& root, int id, FieldKind kind)
{
    if (kind != FieldKind::Real && kind != FieldKind::Integer)
        return false;
    const std::optional<double> value = ParsedText(root, id);
    // An integer field takes "1e3" or "2.0" but refuses "2.5" instead of rounding it.
    return !value || (kind == FieldKind::Integer && *value != std::trunc(*value));
}

} // namespace qm::ui
