// Number text of the profile files, independent of the process locale.
//
// The readers behave like the classic C runtime conversions: they read the
// longest valid prefix after leading white space and give 0 when there is no
// number. Integers saturate instead of wrapping; decimals take '.' only, with
// an optional exponent, and no hex, infinity or NaN forms.
#pragma once

#include <string>
#include <string_view>

namespace qm {

int AtoiCompat(std::string_view text);
double AtofCompat(std::string_view text);

// Fixed notation with `digits` decimals and '.' as the decimal point ("%.4f").
std::string FormatFixed(double value, int digits);
// Decimal integer ("%d").
std::string FormatInt(long long value);

} // namespace qm
