// The one table of the machine settings text: per row the key, the value's
// format, the field of the configuration record and how its value maps to
// the text and back. The writer and the reader both walk it.
#pragma once

#include "settings/sys_config.h"

#include <cstdint>
#include <span>

namespace machine {

enum class SettingFormat { Text, Int, Fixed2, Fixed4, Fixed10 };

enum class SettingMap {
    Plain,
    ZeroIsOne,    // the text holds 1 when the field is 0, else 0; the same back
    NonZeroIsOne, // the text holds 1 when the field is not 0; read back as it is
    Millis,       // seconds in the field, milliseconds (rounded) in the text
};

enum SettingFlag : unsigned {
    kAxisTwoCopy = 1, // the key's axis 1 line is followed by the same value for axis 2, never read
    kUBlock = 2,      // read only from a controller with more than 3 axes
    kArcBlock = 4,    // the numbered arc-speed rows go here (no field)
};

struct SettingField {
    const char* key;
    SettingFormat format;
    double (*get)(const SysConfig&);
    void (*set)(SysConfig&, double);
    SettingMap map = SettingMap::Plain;
    unsigned flags = 0;
};

std::span<const SettingField> SettingFields();

// The text's integer for an Int row (maps applied).
std::int64_t SettingIntValue(const SettingField& field, const SysConfig& config);
// Stores a value read from the controller into the field (maps applied).
void StoreSettingValue(const SettingField& field, SysConfig& config, double value);

} // namespace machine
