// Number parsing with the prefix rules of atof and atoi, independent of the
// process locale: leading white space is skipped, an optional sign is taken,
// the longest valid prefix is read, and text that does not start a number
// reads as 0. Values out of range saturate instead of overflowing.
#pragma once

#include <cstddef>
#include <string_view>

namespace fennick {

struct ParsedNumber {
    double value = 0.0;
    std::size_t length = 0; // characters used, white space and sign included; 0 when none parsed
};

// Decimal number with optional fraction and exponent; never infinite or NaN.
ParsedNumber ParseNumber(std::string_view text);

double ParseDouble(std::string_view text);

// Integer part of a decimal number (truncated toward zero), saturated to int.
int ParseInt(std::string_view text);

// Truncates toward zero and saturates to the range of int.
int TruncateToInt(double value);

} // namespace fennick
