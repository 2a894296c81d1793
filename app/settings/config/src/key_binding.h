// One key of a configuration file bound to its field, with the way the value
// is written and read. The key tables of the sections are lists of these, so
// loading and saving share one description of every key.
#pragma once

#include "settings/sys_config.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qm::config {

enum class ValueKind {
    Int,      // "%d", atoi
    Byte,     // "%d" as unsigned, low 8 bits of atoi
    Real,     // fixed with `digits` decimals, atof
    FlagAtoi, // "1"/"0", nonzero reads as 1
    FlagText, // "1"/"0", anything but "0" reads as 1
    Language, // the stored number is the value - 1, with a comment
    Text,     // "%s"
};

// The machine name, stored through SetMachineName.
struct MachineNameRef {
    SysConfig* config;
};

using FieldRef = std::variant<std::int32_t*, std::uint8_t*, double*, float*, MachineNameRef>;

struct KeyBinding {
    std::string key;
    ValueKind kind;
    FieldRef field;
    int digits = 4;
};

using KeyTable = std::vector<KeyBinding>;

// Numbered row keys ("StartR0", "EndR0", ...): the rows below the count in
// force are read and written; the count is capped at maxRows when read.
struct RowKeys {
    std::int32_t* count;
    int maxRows;
    std::function<KeyTable(int row)> keysOfRow;
};

struct SectionKeys {
    std::string name;
    KeyTable keys;
    std::optional<RowKeys> rows;
};

std::string FormatValue(const KeyBinding& binding);
void ApplyValue(const KeyBinding& binding, const std::string& value);

// The first binding whose key equals name exactly (case counts), or nullptr.
const KeyBinding* FindKey(const KeyTable& table, const std::string& name);

} // namespace qm::config
