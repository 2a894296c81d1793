/*
 * Checks conversion between text and numbers in both directions against exact expected results.
 * The parsing tables feed whole, partial and malformed texts, and expect the value of the longest
 * valid prefix or zero where there is none. The formatting checks compare complete strings, so a
 * change in rounding, padding or sign shows up at once.
 */
#include "profile/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(NumberText, AtoiReadsThePrefixAndSaturates)
{
    // The two limits are tested both exactly and far beyond: 99999999999 needs more than 32 bits
    // and must clamp to INT_MAX instead of wrapping. "- 4" gives 0 because a digit has to follow
    // the sign directly.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},           {"  -17xyz", -17},       {"+8", 8},
        {"\t\r\n 5", 5},      {"abc", 0},              {"", 0},
        {"1[0=x]", 1},        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"3.9", 3},
        {"- 4", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::AtoiCompat(c.text), c.expected) << c.text;
}

TEST(NumberText, AtofReadsDecimalsWithPointOnly)
{
    // An exponent without digits is dropped, so "1e" and "1e+" keep the 1. "0x10" stops at the x
    // and gives 0, and "inf" and "nan" count as plain non-numbers, although strtod would accept
    // all three.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"0.0031875", 0.0031875}, {"  -2.5e3 ", -2500.0}, {"1e", 1.0},
        {"1e+", 1.0},             {".5", 0.5},            {"5.", 5.0},
        {"0,0032", 0.0},          {"abc", 0.0},           {"", 0.0},
        {".", 0.0},               {"0x10", 0.0},          {"inf", 0.0},
        {"nan", 0.0},             {"+7.25kg", 7.25},      {"1e-400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::AtofCompat(c.text), c.expected) << c.text;
    EXPECT_EQ(qm::AtofCompat("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(qm::AtofCompat("-1e400"), -std::numeric_limits<double>::infinity());
    // The exponent alone is within range, but together with the leading zeros the value falls
    // below the smallest double and must come out as zero.
    EXPECT_EQ(qm::AtofCompat("0.0000000000000000000000000000000001e-300"), 0.0);
}

TEST(NumberText, FormatsLikePrintfWithAPoint)
{
    EXPECT_EQ(qm::FormatFixed(0.0031875, 10), "0.0031875000");
    EXPECT_EQ(qm::FormatFixed(0.0031875, 4), "0.0032");
    EXPECT_EQ(qm::FormatFixed(1016.0, 4), "1016.0000");
    // 0.01f widened to double is slightly less than 0.01, and rounding to four places hides the
    // difference.
    EXPECT_EQ(qm::FormatFixed(static_cast<double>(0.01f), 4), "0.0100");
    EXPECT_EQ(qm::FormatFixed(100.0, 1), "100.0");
    EXPECT_EQ(qm::FormatFixed(10.0, 6), "10.000000");
    // -0.5 lies halfway between two integers and rounds to the even one, zero, while the sign
    // stays, as in printf.
    EXPECT_EQ(qm::FormatFixed(-0.5, 0), "-0");
    EXPECT_EQ(qm::FormatFixed(-3.25, 2), "-3.25");
    EXPECT_EQ(qm::FormatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(qm::FormatInt(255), "255");
}

} // namespace
