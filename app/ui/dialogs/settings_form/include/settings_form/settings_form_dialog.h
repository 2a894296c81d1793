// A kit dialog whose controls edit fields of the software settings, described
// by one table of rows (control id, kind, label key, field, format, limits).
// The dialog builds its rows from the table, shows the values at opening
// (held to their limits and stored back) and reads them back on demand,
// every field or none.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "settings/soft_config.h"

#include <cfloat>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

class QGridLayout;

namespace qm::ui {

enum class FieldKind {
    Number,  // edit, digits decimals, [lo, hi]
    Integer, // edit, "%d", [lo, hi]; a fraction is refused
    Check,   // check box, checked = non-zero
    Level,   // drop-down list of the Dialog texts `entries`; value = entry + lo
    Slider,  // track bar over [lo, hi]
    NumberList, // editable drop-down of the literal `entries`, else as Number
};

using SettingsMember = std::variant<float SoftConfig::*, std::int32_t SoftConfig::*>;

struct SettingsField {
    int id;
    FieldKind kind;
    const char* labelKey;
    SettingsMember member;
    int digits = 0;
    double lo = 0.0;
    double hi = 0.0;
    // A check box whose state enables this control (on opening and on every
    // click); 0 for none.
    int enabledBy = 0;
    std::span<const char* const> entries = {};
};

// The largest value a float field without an upper limit takes.
inline constexpr double kNoUpperLimit = FLT_MAX;

// The field's value in the record, and the value stored into it (narrowed
// after the limits were applied in double).
double FieldValue(const SoftConfig& config, const SettingsField& field);
void StoreField(SoftConfig& config, const SettingsField& field, double value);

class SettingsFormDialog : public KeyedDialog {
public:
    SettingsFormDialog(int resourceId, const char* captionKey, SoftConfig& config,
                       std::span<const SettingsField> fields, QWidget* parent, const CLanguageTable* table);

    // OK: every field read and stored, then the dialog ends; it stays open
    // after a refused field.
    void accept() override;

protected:
    // The table's rows in a grid (label and control side by side, a check
    // box across both columns); the dialog adds its buttons below.
    QGridLayout* BuildRows();

    // The opening rule: every value held to its limits, stored back and shown.
    void OnInitDialog() override;
    // Reads every control; false (nothing stored) after the first field
    // whose text is not a number, which keeps the focus.
    bool ReadFields();

    SoftConfig& Config() { return config_; }
    std::span<const SettingsField> Fields() const { return fields_; }

private:
    QWidget* MakeControl(const SettingsField& field);
    // Empty after the refusal message.
    std::optional<double> ReadField(const SettingsField& field);
    void ShowField(const SettingsField& field);
    void ApplyEnabling();

    SoftConfig& config_;
    std::span<const SettingsField> fields_;
};

} // namespace qm::ui
