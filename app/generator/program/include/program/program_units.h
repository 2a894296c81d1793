// Conversions of settings and lengths into record values.
//
// Every conversion truncates toward zero. A value that is not finite or does
// not fit its field raises the RangeCheck passed in and gives 0 (NaN) or the
// nearest value of the field; the caller reports a raised check as an error.
#pragma once

#include <cstdint>
#include <optional>

class RangeCheck {
public:
    void Raise() { raised_ = true; }
    bool Raised() const { return raised_; }
    void Reset() { raised_ = false; }

private:
    bool raised_ = false;
};

// Millimetres to program units: the single-precision length times 10000
// (exact in double precision), truncated toward zero. 2.675 mm gives 26749
// and 25.4 mm gives 253999, because their single-precision values lie just
// below the decimal ones.
std::optional<std::int32_t> TryMmToUnits(float mm);
std::int32_t MmToUnits(float mm, RangeCheck& check);

// Program units to millimetres: units times the single-precision value
// nearest 0.0001, in double precision.
double UnitsToMm(std::int32_t units);

// A setting times 1000, truncated toward zero to int32.
std::int32_t TimesThousand(double value, RangeCheck& check);
// A setting truncated toward zero to int32.
std::int32_t TruncateToInt32(double value, RangeCheck& check);
// A setting truncated toward zero to int16.
std::int16_t TruncateToInt16(double value, RangeCheck& check);
