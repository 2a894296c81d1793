// Numbers typed into dialog fields: strict reading, limits applied in double
// before narrowing, and fixed formatting, all independent of the locale.
#pragma once

#include <optional>
#include <string_view>

namespace qm {

// The value of text that is wholly one finite decimal number ('.' only, an
// optional sign and exponent, blanks allowed around it); empty otherwise
// ("12abc", "", "0x10", "inf", "nan" and "1e999" are refused).
std::optional<double> ParseFiniteNumber(std::string_view text);

// The value held to [lo, hi]: NaN and -inf give lo, +inf gives hi. A one-sided
// limit passes the missing bound as an infinity.
double ClampNum(double value, double lo, double hi);

// Clamped in double, then narrowed, so that no out-of-range value is converted.
int ClampToInt(double value, int lo, int hi);
float ClampToFloat(double value, float lo, float hi);

} // namespace qm
