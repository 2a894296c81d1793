/*
 * Checks the values the settings records hold before anything is loaded, and the code that sets or
 * restores them. The first tests construct fresh records and look at their member defaults,
 * including values that must agree between two records. The later ones run SetMachineName over
 * names around the 11-byte limit and change the shared globals to see that
 * ResetAllSettingsToDefaults restores them.
 */
#include "settings/layer_param_codec.h"
#include "settings/project_params_codec.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

namespace {

TEST(SettingsDefaults, StartWithoutConfigurationFiles)
{
    const SysConfig sys;
    EXPECT_EQ(sys.Language, LANGUAGE_CHINESE);
    EXPECT_EQ(sys.Language, 1);
    EXPECT_EQ(sys.CardType, 240);
    EXPECT_STREQ(sys.MachineName, "laser");
    EXPECT_EQ(sys.LaserMode, 1);
    EXPECT_EQ(sys.LaserMaxPower, 100.0f);
    EXPECT_EQ(sys.WorkBench.RangeX, 900);
    EXPECT_EQ(sys.WorkBench.RangeY, 600);
    // Z homes by default, U does not.
    EXPECT_EQ(sys.AdvanceAxis.IfResetHomeZ, 1);
    EXPECT_EQ(sys.AdvanceAxis.IfResetHomeU, 0);
    EXPECT_EQ(sys.AdvanceAxis.SpaceSpeedU, 200.0);
    EXPECT_EQ(sys.LaserHole.LaserFreq, 20000);
    EXPECT_EQ(sys.AddInOutLead.InLineLength, 10.0);
    EXPECT_EQ(sys.AddInOutLead.Valid, 0);

    const SoftConfig soft;
    // The suffix matters: 0.01 has no exact binary form, so 0.01f and 0.01 compare unequal.
    EXPECT_EQ(soft.UniteTolerance, 0.01f);
    EXPECT_EQ(soft.WorkCount, 1);
    EXPECT_EQ(soft.IfOverlapCheck, 1);
    EXPECT_EQ(soft.ClipBlank, 2.0f);
}

// The pulse units are written as literals in one record and follow from distance over count in the
// other, as in 20.4 / 6400 = 0.0031875. Changing either side alone breaks the match. The quotient
// may be rounded differently from the literal, so the comparison allows a few units in the last
// place.
TEST(SettingsDefaults, PulseUnitsEqualTheDefaultCalibration)
{
    const SysConfig sys;
    const SoftConfig soft;
    const double calibrated = soft.PluseUnitCalDistance1 / soft.PluseUnitCalCount1;
    EXPECT_DOUBLE_EQ(calibrated, 0.0031875);
    for (double unit : {sys.WorkBench.PulseUnitX, sys.WorkBench.PulseUnitY, sys.AdvanceAxis.PulseUnitZ,
                        sys.AdvanceAxis.PulseUnitU})
        EXPECT_DOUBLE_EQ(unit, calibrated);
    EXPECT_EQ(soft.PluseUnitCalDistance4, 20.4);
    EXPECT_EQ(soft.PluseUnitCalCount4, 6400);
}

TEST(SettingsDefaults, PltUnitIsTheFloat1016)
{
    static_assert(std::is_same_v<decltype(SoftConfig::PltUnit), float>);
    EXPECT_EQ(SoftConfig{}.PltUnit, 1016.0f);
}

// The counts say how many rows are in use, so zero means an empty table even though the rows
// behind it hold usable starting values.
TEST(SettingsDefaults, SpeedTablesAreEmptyButRowsHoldRowDefaults)
{
    const SysConfig sys;
    EXPECT_EQ(sys.LaserVectorCut.CLSCount, 0);
    ASSERT_EQ(sys.LaserVectorCut.CircleSpeedRows.size(), 15u);
    for (const CircleSpeedRow& row : sys.LaserVectorCut.CircleSpeedRows) {
        EXPECT_EQ(row.StartR, 0.0);
        EXPECT_EQ(row.EndR, 0.5);
        EXPECT_EQ(row.Speed, 10.0);
    }
    for (const EngraveConfig* engrave : {&sys.LaserEngrave, &sys.LaserGradeEngrave}) {
        EXPECT_EQ(engrave->EPICount, 0);
        EXPECT_EQ(engrave->LaserFreq, 20000);
        ASSERT_EQ(engrave->SpeedRows.size(), 10u);
        for (const EngraveSpeedRow& row : engrave->SpeedRows) {
            EXPECT_EQ(row.MinSpeed, 0.0);
            EXPECT_EQ(row.MaxSpeed, 0.0);
            EXPECT_EQ(row.AccLen, 20.0);
            EXPECT_EQ(row.XStartSpeed, 20.0);
            EXPECT_EQ(row.XAcc, 6000.0);
            EXPECT_EQ(row.YSpeed, 30.0);
            EXPECT_EQ(row.YAcc, 1000.0);
        }
    }
}

TEST(SettingsDefaults, NewLayerIsWhiteNotInUseAndOutput)
{
    const LayerParam layer;
    EXPECT_EQ(layer.Color, 0xFFFFFFu);
    EXPECT_EQ(layer.InUse, 0);
    EXPECT_EQ(layer.Output, 1);
    EXPECT_EQ(layer.WorkMode, WORK_MODE_CUT);
    EXPECT_EQ(layer.Times, 1);
}

struct NameCase {
    const char* input;
    const char* stored;
};

TEST(MachineName, CutToElevenBytesAtACharacterBoundary)
{
    // In the case of four 3-byte characters the cut at 11 falls inside the last one, which
    // occupies bytes 9 to 11; the length steps back over bytes 11 and 10 to the lead byte at 9.
    // The 4-byte character at 8 to 11 needs all three steps, from 11 to 8.
    const NameCase cases[] = {
        {"", ""},
        {"cutter", "cutter"},
        {"abcdefghijk", "abcdefghijk"},                    // exactly 11
        {"abcdefghijklmnopqrst", "abcdefghijk"},           // 20 characters
        {"ab\xE6\xBF\x80\xE5\x85\x89\xE5\x88\x87\xE5\x89\xB2", // "ab" + four 3-byte characters: 14 bytes
         "ab\xE6\xBF\x80\xE5\x85\x89\xE5\x88\x87"},         // 11 bytes, ends on a boundary
        {"\xE6\xBF\x80\xE5\x85\x89\xE5\x88\x87\xE5\x89\xB2", // four 3-byte characters: the 4th would split
         "\xE6\xBF\x80\xE5\x85\x89\xE5\x88\x87"},
        {"abcdefgh\xF0\x9F\x94\xA5z", "abcdefgh"},         // a 4-byte character across the cut
        {"abcdefghij\xC3\xA9", "abcdefghij"},              // a 2-byte character across the cut
    };
    for (const NameCase& c : cases) {
        SysConfig sys;
        // Filling the field with x first makes any byte that SetMachineName fails to clear visible
        // in the loop below.
        std::memset(sys.MachineName, 'x', sizeof sys.MachineName);
        SetMachineName(sys, c.input);
        EXPECT_STREQ(sys.MachineName, c.stored) << c.input;
        for (std::size_t i = std::strlen(c.stored); i < kMachineNameSize; ++i)
            EXPECT_EQ(sys.MachineName[i], '\0') << c.input << " byte " << i;
    }

    SysConfig sys;
    // The explicit length keeps the zero byte inside the string; without it the constructor would
    // stop at ab and the cut would not be tested.
    SetMachineName(sys, std::string("ab\0cd", 5));
    EXPECT_STREQ(sys.MachineName, "ab");
}

TEST(SettingsGlobals, HoldDefaultsAndResetToThem)
{
    // The globals are shared by the whole process, so this gives a known start whatever ran
    // before.
    ResetAllSettingsToDefaults();
    ASSERT_EQ(g_LayerTable.size(), 200u);
    const auto defaultLayer = EncodeLayerParam(LayerParam{});
    // Comparing encoded images covers the reserved bytes along with the named fields.
    for (const LayerParam& layer : g_LayerTable)
        ASSERT_EQ(EncodeLayerParam(layer), defaultLayer);
    EXPECT_EQ(EncodeProjectParams(g_ProjectParams), EncodeProjectParams(ProjectParams{}));

    // The named parts are views of the one block.
    g_UserOrigin.UserOriginX = 12.5;
    g_ArrayParam.ArrayNumY = 4;
    EXPECT_EQ(g_ProjectParams.UserOrigin.UserOriginX, 12.5);
    EXPECT_EQ(g_ProjectParams.ArrayParam.ArrayNumY, 4);

    g_SysConfig.CardType = 323;
    g_SoftConfig.PltUnit = 40.0f;
    // The last element is changed, so a reset that stopped short of the end of the table would be
    // noticed.
    g_LayerTable[199].Color = 0x0000FF;
    g_LayerTable[199].reserved552[0] = 0xA5;
    ResetAllSettingsToDefaults();
    EXPECT_EQ(g_SysConfig.CardType, 240);
    EXPECT_EQ(g_SoftConfig.PltUnit, 1016.0f);
    // Read through the references, which still name the same block because the reset assigns to it
    // in place.
    EXPECT_EQ(g_UserOrigin.UserOriginX, 0.0);
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 1);
    EXPECT_EQ(EncodeLayerParam(g_LayerTable[199]), defaultLayer);
}

} // namespace
