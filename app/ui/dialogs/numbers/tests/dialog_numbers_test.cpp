/*
 * Checks the strict reading and the clamping of dialog numbers, using tables of typed texts and
 * single values at or past the limits. The last check chains reading, clamping and formatting, the
 * path a field's value takes.
 */
#include "dialog_numbers/dialog_numbers.h"

#include "profile/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace qm {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DialogNumbers, StrictReadingTakesOnlyWholeFiniteNumbers)
{
    struct Case { const char* text; std::optional<double> value; };
    // The refused texts cover trailing units, a decimal comma, hexadecimal, named non-numbers,
    // overflow both ways, an exponent without digits and two numbers in one field.
    const Case cases[] = {
        {"0.5", 0.5}, {" 1.5 ", 1.5}, {"-3", -3.0}, {"+2", 2.0}, {".25", 0.25}, {"7.", 7.0},
        {"1e3", 1000.0}, {"2.5E-1", 0.25},
        {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
        {"1.5mm", std::nullopt}, {"0,5", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}, {"-1e999", std::nullopt}, {".", std::nullopt},
        {"-", std::nullopt}, {"1e", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFiniteNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(DialogNumbers, ClampHandlesNanAndInfinitiesAndNarrowsSafely)
{
    EXPECT_EQ(ClampNum(0.5, 0.01, 2), 0.5);
    EXPECT_EQ(ClampNum(-3, 0.01, 2), 0.01);
    EXPECT_EQ(ClampNum(2.0000001, 0.01, 2), 2.0);
    EXPECT_EQ(ClampNum(std::nan(""), 0.01, 2), 0.01);
    EXPECT_EQ(ClampNum(-kInf, 0.01, 2), 0.01);
    EXPECT_EQ(ClampNum(kInf, 0.01, 2), 2.0);
    EXPECT_EQ(ClampNum(-5, -kInf, 0), -5.0);
    // 1e10 does not fit an int, so the clamp has to come before the conversion.
    EXPECT_EQ(ClampToInt(1e10, 1, 1000), 1000);
    EXPECT_EQ(ClampToInt(-1e10, 1, 1000), 1);
    // Narrowing cuts the fraction off: 7.9 gives 7, not 8.
    EXPECT_EQ(ClampToInt(7.9, 1, 1000), 7);
    EXPECT_EQ(ClampToInt(std::nan(""), INT_MIN, INT_MAX), INT_MIN);
    // 1e39 is beyond the largest float, about 3.4e38.
    EXPECT_EQ(ClampToFloat(1e39, 0.0f, 1000.0f), 1000.0f);
    EXPECT_EQ(FormatFixed(ClampNum(*ParseFiniteNumber("0.5"), 0.01, 2), 2), "0.50");
}

} // namespace
} // namespace qm
