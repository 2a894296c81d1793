/*
 * Reads a number from the front of a text, leaving what follows it alone and clamping values too
 * large to the largest finite one. ParseNumber also reports where the number ended, leading spaces
 * and sign included, so a caller can go on from there. ParseInt has its own digit loop, because it
 * must stop at a point or exponent.
 */
#include "number_text.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <system_error>

namespace fennick {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ParsedNumber ParseNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // from_chars would also take "inf" and "nan"; only digits or a point may start.
    if (pos >= text.size())
        return {};
    const bool startsWithDigit = IsDigit(text[pos]);
    const bool startsWithPoint = text[pos] == '.' && pos + 1 < text.size() && IsDigit(text[pos + 1]);
    if (!startsWithDigit && !startsWithPoint)
        return {};
    // Plain integers, the common case of plotter files, need no floating-point parse.
    std::size_t digitsEnd = pos;
    std::uint64_t whole = 0;
    // Eighteen digits stay below 10^18 and fit in 64 bits; a nineteenth stops the loop, is seen as
    // next and sends the number to from_chars.
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd]) && digitsEnd - pos < 18)
        whole = whole * 10 + static_cast<std::uint64_t>(text[digitsEnd++] - '0');
    if (digitsEnd > pos) {
        const char next = digitsEnd < text.size() ? text[digitsEnd] : ' ';
        if (!IsDigit(next) && next != '.' && next != 'e' && next != 'E') {
            const double wholeValue = static_cast<double>(whole);
            return {negative ? -wholeValue : wholeValue, digitsEnd};
        }
    }
    // from_chars takes no leading plus, so it starts after the sign, which is applied at the
    // return.
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    double value = 0.0;
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first)
        return {};
    if (error == std::errc::result_out_of_range) {
        // Too large saturates; too small reads as 0. Tell them apart by the exponent sign.
        bool tiny = false;
        for (const char* p = first; p < end; ++p) {
            if ((*p == 'e' || *p == 'E') && p + 1 < end && p[1] == '-')
                tiny = true;
        }
        // from_chars leaves value unchanged when out of range, so it is chosen here: 1e400 gives
        // the largest double, 1e-400 gives 0.
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    }
    if (!std::isfinite(value))
        value = std::numeric_limits<double>::max();
    return {negative ? -value : value, static_cast<std::size_t>(end - text.data())};
}

double ParseDouble(std::string_view text)
{
    return ParseNumber(text).value;
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Both limits are tested before the cast, since casting a double outside the range of int is
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int ParseInt(std::string_view text)
{
    // atoi reads only the digits; a fraction or exponent ends it.
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    // One above the largest int, so that the smallest int can still be read. Capping after each
    // digit keeps value from overflowing: 3000000000 is held at 2147483648 and ends as 2147483647,
    // or as -2147483648 after a minus.
    const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > limit)
            value = limit;
        ++pos;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace fennick
