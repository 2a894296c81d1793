// The number and flag fields of a keyed dialog as one table: each row names
// its control, its label key, the value it edits, the decimals shown and the
// limits applied when the dialog shows it and when it reads it.
#pragma once

#include "dialogs/keyed_dialog.h"

#include <cstdint>
#include <limits>
#include <span>
#include <variant>

class QGridLayout;

namespace machine {

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct Limits {
    double lo = -kNoLimit;
    double hi = kNoLimit;
    bool active = false;
};
constexpr Limits Between(double lo, double hi) { return {lo, hi, true}; }
constexpr Limits AtLeast(double lo) { return {lo, kNoLimit, true}; }
inline constexpr Limits kNone{};

struct Field {
    enum class Kind { Number, Check };
    int id = 0;
    const char* key = ""; // the label's key; names the field in messages
    Kind kind = Kind::Number;
    std::variant<double*, float*, std::int32_t*> value;
    int digits = 2;      // decimals shown; 0 for whole numbers
    Limits onShow = kNone; // written back when shown
    Limits onRead = kNone;
};

constexpr Field Number(int id, const char* key, double& value, int digits, Limits onRead, Limits onShow = kNone)
{
    return {id, key, Field::Kind::Number, &value, digits, onShow, onRead};
}
constexpr Field Number(int id, const char* key, float& value, int digits, Limits onRead, Limits onShow = kNone)
{
    return {id, key, Field::Kind::Number, &value, digits, onShow, onRead};
}
constexpr Field Whole(int id, const char* key, std::int32_t& value, Limits onRead, Limits onShow = kNone)
{
    return {id, key, Field::Kind::Number, &value, 0, onShow, onRead};
}
constexpr Field Check(int id, const char* key, std::int32_t& value)
{
    return {id, key, Field::Kind::Check, &value, 0, kNone, kNone};
}

// Adds a label and an edit (or a check box) per field, one grid row each,
// starting at `row`.
void AddFields(qm::ui::KeyedDialog& dialog, QGridLayout& grid, std::span<const Field> fields, int row = 0);
// Shows the values, first holding each to its show limits (written back).
void ShowFields(qm::ui::KeyedDialog& dialog, std::span<const Field> fields);
// Reads every field; stores nothing and returns false when one is refused
// (its message has been shown).
bool ReadFields(qm::ui::KeyedDialog& dialog, std::span<const Field> fields);

} // namespace machine
