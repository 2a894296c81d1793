// One binding table per form: each row ties a control of a page or dialog
// (found by its id, "id<n>", under the form's root widget) to one field of
// the record the form holds, with its kind, decimals and the limits applied
// when the value is shown and when it is read back.
//
// - Show: the value, held to the show limits (and stored back when they
//   changed it), goes into the control.
// - Check: the first number field whose text is not wholly a finite number
//   (integers: not a whole number), so that a form refuses before it stores
//   anything.
// - Read: the controls into the record, held to the read limits in double
//   and then narrowed; integers saturate.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <type_traits>

class QLineEdit;
class QWidget;

namespace qm::ui {

enum class FieldKind {
    Real,    // a line edit with `digits` decimals
    Integer, // a line edit, "%d"
    Check,   // a check box or radio button: 1 checked, else 0
    Choice,  // a combo box: index = value (non-negative, at most the last item), read as the index
};

struct Limits {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool Any() const { return lo > -std::numeric_limits<double>::infinity() || hi < std::numeric_limits<double>::infinity(); }
};

inline constexpr Limits kNoLimits{};
inline constexpr Limits AtLeast(double lo) { return {lo, std::numeric_limits<double>::infinity()}; }
inline constexpr Limits Between(double lo, double hi) { return {lo, hi}; }

template <class Record>
struct FieldBinding {
    int id;
    FieldKind kind;
    const char* key; // the label key; it names the field in the refusal
    int digits;
    Limits show;
    Limits read;
    double (*get)(const Record&);
    void (*set)(Record&, double);
};

// The value held to limits as the field's kind stores it.
double LimitValue(FieldKind kind, const Limits& limits, double value);
void PutFieldValue(QWidget& root, int id, FieldKind kind, int digits, double value);
// Only for fields that passed the check (FieldTextRefused false).
double TakeFieldValue(const QWidget& root, int id, FieldKind kind);
bool FieldTextRefused(const QWidget& root, int id, FieldKind kind);
QLineEdit* FieldEdit(const QWidget& root, int id);

template <class Record>
void ShowFields(QWidget& root, std::span<const FieldBinding<Record>> fields, Record& record)
{
    for (const FieldBinding<Record>& f : fields) {
        double value = f.get(record);
        if (f.show.Any()) {
            value = LimitValue(f.kind, f.show, value);
            f.set(record, value);
        }
        PutFieldValue(root, f.id, f.kind, f.digits, value);
    }
}

// The first field refused, or nothing.
template <class Record>
std::optional<FieldBinding<Record>> FirstRefusedField(const QWidget& root, std::span<const FieldBinding<Record>> fields)
{
    for (const FieldBinding<Record>& f : fields)
        if (FieldTextRefused(root, f.id, f.kind))
            return f;
    return std::nullopt;
}

template <class Record>
void ReadFields(const QWidget& root, std::span<const FieldBinding<Record>> fields, Record& record)
{
    for (const FieldBinding<Record>& f : fields)
        f.set(record, LimitValue(f.kind, f.read, TakeFieldValue(root, f.id, f.kind)));
}

} // namespace qm::ui

// A binding's accessors for the record field `name` of the binding's record type R.
#define QM_FIELD(name)                                                                            \
    [](const R& r) { return static_cast<double>(r.name); },                                       \
    [](R& r, double v) { r.name = static_cast<std::remove_reference_t<decltype(r.name)>>(v); }
