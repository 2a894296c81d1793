/*
 * Checks the unit conversions at the points where rounding and range matter. The millimetre cases
 * show truncation of the single-precision product and clamping at the int32 limits; the setting
 * cases do the same for doubles and for int16. RangeCheck stays raised until reset, so the tests
 * use a new one for each case or reset it in between.
 */
#include "program/program_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ProgramUnits, MmToUnitsTruncatesTheSinglePrecisionProduct)
{
    struct Case {
        float mm;
        std::int32_t units;
    };
    // Expected values follow the stored float, not the decimal literal: 10.002f lies slightly
    // below 10.002, so its product truncates to 100019. The negative case -0.00015f gives about
    // -1.5 and becomes -1, which a floor would turn into -2.
    const Case cases[] = {
        {0.1f, 1000},     {2.675f, 26749},   {25.4f, 253999},    {-0.00015f, -1},
        {0.002f, 20},     {10.002f, 100019}, {-9.998f, -99980},  {0.0f, 0},
        {214748.36f, 2147483593}, // the largest float that still fits
    };
    for (const Case& c : cases) {
        RangeCheck check;
        EXPECT_EQ(MmToUnits(c.mm, check), c.units) << c.mm;
        EXPECT_FALSE(check.Raised()) << c.mm;
    }
}

TEST(ProgramUnits, ValuesBeyondTheFieldRaiseTheCheck)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float mm;
        std::int32_t units;
    };
    // Floats near 214748 are 1/64 apart. The one after 214748.36f is 214748.375, whose product
    // 2147483750 exceeds the int32 maximum 2147483647, so these two tables meet at the exact
    // limit.
    const Case cases[] = {
        {214748.375f, std::numeric_limits<std::int32_t>::max()},
        {1e6f, std::numeric_limits<std::int32_t>::max()},
        {-1e6f, std::numeric_limits<std::int32_t>::min()},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {nan, 0},
    };
    for (const Case& c : cases) {
        RangeCheck check;
        EXPECT_EQ(MmToUnits(c.mm, check), c.units) << c.mm;
        EXPECT_TRUE(check.Raised()) << c.mm;
        EXPECT_FALSE(TryMmToUnits(c.mm).has_value()) << c.mm;
    }
    EXPECT_EQ(TryMmToUnits(2.675f), 26749);
}

TEST(ProgramUnits, UnitsToMmUsesTheSinglePrecisionStep)
{
    // The step is slightly less than 0.0001, so 10000 units come out just under 1 mm. Exact
    // equality would expose a change to the decimal constant.
    EXPECT_EQ(UnitsToMm(10000), 0.9999999747378752);
    EXPECT_EQ(UnitsToMm(0), 0.0);
    EXPECT_EQ(UnitsToMm(-1), -9.999999747378752e-05);
}

TEST(ProgramUnits, SettingConversionsTruncateAndCheckTheirField)
{
    RangeCheck check;
    EXPECT_EQ(TimesThousand(0.8, check), 800);
    EXPECT_EQ(TimesThousand(1.0019, check), 1001);
    EXPECT_EQ(TruncateToInt32(0.5, check), 0);
    EXPECT_EQ(TruncateToInt32(-2.9, check), -2);
    // Both inputs lie outside int16 before truncation but inside it afterwards, so the check must
    // stay unraised.
    EXPECT_EQ(TruncateToInt16(32767.9, check), 32767);
    EXPECT_EQ(TruncateToInt16(-32768.5, check), -32768);
    EXPECT_FALSE(check.Raised());

    // A delay of 70000 is not wrapped to its low 16 bits.
    EXPECT_EQ(TruncateToInt16(70000.0, check), 32767);
    EXPECT_TRUE(check.Raised());
    check.Reset();
    EXPECT_EQ(TruncateToInt16(-70000.0, check), -32768);
    EXPECT_TRUE(check.Raised());
    check.Reset();
    // 3e6 fits an int32 by itself; it is the product 3e9 that does not, so the range must be
    // tested after scaling.
    TimesThousand(3e6, check);
    EXPECT_TRUE(check.Raised());
    check.Reset();
    TruncateToInt32(std::nan(""), check);
    EXPECT_TRUE(check.Raised());
}

} // namespace
