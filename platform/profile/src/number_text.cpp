/*
 * Converts between text and numbers without using the process locale. Both readers skip white
 * space and take the sign themselves, then consume the longest run that forms a number. AtofCompat
 * marks out that run and leaves the conversion to std::from_chars, using LeadingDigitExponent just
 * to tell overflow from underflow. The formatters write through std::to_chars into buffers large
 * enough for the longest result.
 */
#include "profile/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace qm {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Decimal exponent of the leading digit of a mantissa such as "0.00012" or "345.6".
long LeadingDigitExponent(std::string_view mantissa)
{
    // "345.6" counts three integer digits and gives 2; "0.00012" counts three zeros after the
    // point and gives -4. Leading zeros do not count, and a mantissa of zeros alone gives
    // LONG_MIN.
    long intDigits = 0;
    bool seenPoint = false;
    long zerosAfterPoint = 0;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint) {
            if (c != '0' || intDigits > 0)
                ++intDigits;
            continue;
        }
        if (intDigits > 0)
            break;
        if (c != '0')
            return -(zerosAfterPoint + 1);
        ++zerosAfterPoint;
    }
    return intDigits > 0 ? intDigits - 1 : LONG_MIN;
}

} // namespace

int AtoiCompat(std::string_view text)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication far inside long long. The limit
        // is one above INT_MAX so that "-2147483648" still comes out exactly, while the positive
        // value is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double AtofCompat(std::string_view text)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t end = SkipDigits(text, i);
    // Digits on both sides of the point count together, so ".5" and "5." are numbers but "." gives
    // 0.
    std::size_t digitCount = end - start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = SkipDigits(text, end + 1);
        digitCount += fracEnd - end - 1;
        end = fracEnd;
    }
    if (digitCount == 0)
        return 0.0;
    const std::size_t mantissaEnd = end;
    long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t j = end + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        const std::size_t expEnd = SkipDigits(text, j);
        // Without a digit after it the 'e' is not part of the number: end stays at the mantissa,
        // and "2e+" reads as 2.
        if (expEnd > j) {
            // Stops growing once it reaches 100000, so it stays at or below 999999 however many
            // digits follow.
            for (std::size_t k = j; k < expEnd; ++k)
                exponent = exponent < 100000 ? exponent * 10 + (text[k] - '0') : exponent;
            if (expNegative)
                exponent = -exponent;
            end = expEnd;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + end, value,
                                        std::chars_format::general);
    // from_chars gives the same error for too large and too small numbers and leaves value
    // unchanged. The decimal exponent decides: "1e400" has 0 + 400 > 0 and becomes infinity,
    // "1e-400" has 0 - 400 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        const long lead = LeadingDigitExponent(text.substr(start, mantissaEnd - start));
        const bool overflow = lead != LONG_MIN && lead + exponent > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::string FormatFixed(double value, int digits)
{
    // The largest double has 309 integer digits; with a sign, the point and the 20 decimals
    // allowed below that is 331 characters.
    char buf[400];
    digits = digits < 0 ? 0 : (digits > 20 ? 20 : digits);
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
    if (result.ec != std::errc())
        return "0";
    return std::string(buf, result.ptr);
}

std::string FormatInt(long long value)
{
    // The longest result is LLONG_MIN with 20 characters, so the conversion has room and its error
    // code needs no check.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace qm
