/*
 * Turns text typed into dialog fields into numbers and holds numbers to limits. ParseFiniteNumber
 * trims blanks, has NumberLength measure the number, and converts only when that length covers the
 * whole text. The integer and float clamps go through ClampNum, so a value is already in range
 * when it is narrowed.
 */
#include "dialog_numbers/dialog_numbers.h"

#include "profile/number_text.h"

#include <cmath>
#include <string>

namespace qm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of text, 0 when there is none.
size_t NumberLength(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    }
    // A lone "." or "-" ends here, as digits before and after the point are counted together.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // An exponent counts only with a digit after it: "1e" measures 1 of 2 characters and is
        // refused.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

std::optional<double> ParseFiniteNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const size_t length = NumberLength(text);
    if (length == 0 || length != text.size())
        return std::nullopt;
    const double value = AtofCompat(text);
    // "1e999" is well formed but overflows, so the result is tested too.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double ClampNum(double value, double lo, double hi)
{
    // NaN fails every comparison and needs its own test.
    if (std::isnan(value) || value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

int ClampToInt(double value, int lo, int hi)
{
    return static_cast<int>(ClampNum(value, lo, hi));
}

float ClampToFloat(double value, float lo, float hi)
{
    return static_cast<float>(ClampNum(value, lo, hi));
}

} // namespace qm
