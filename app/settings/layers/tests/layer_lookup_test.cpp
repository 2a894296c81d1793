// Look-ups by colour and the engraving back-lash.
#include "layer_fixture.h"

#include <array>

namespace {

TEST_F(LayerTableTest, LookupFollowsDirectWrites)
{
    g_LayerTable[4].InUse = 1;
    g_LayerTable[4].Color = 0xAB;
    g_LayerTable[9].InUse = 1;
    g_LayerTable[9].Color = 0xAB; // a duplicate, as a damaged file may hold
    InvalidateLayerIndex();
    EXPECT_EQ(FindLayerByColor(0xAB), 4);
    EXPECT_EQ(FindLayerByColor(0xAC), -1);

    // A stale hit is caught without an invalidation.
    g_LayerTable[4].InUse = 0;
    EXPECT_EQ(FindLayerByColor(0xAB), 9);
    g_LayerTable[9].Color = 0xAD;
    EXPECT_EQ(FindLayerByColor(0xAB), -1);
    EXPECT_EQ(FindLayerByColor(0xAD), 9);

    // A slot brought into use directly is found without an invalidation.
    g_LayerTable[2].InUse = 1;
    g_LayerTable[2].Color = 0xAE;
    EXPECT_EQ(FindLayerByColor(0xAE), 2);
}

TEST_F(LayerTableTest, ColourOfASlotOutOfUseIsNotFound)
{
    FakeDocument doc;
    doc.Add(1, 0x42);
    doc.Remove(1);
    EXPECT_EQ(FindLayerByColor(0x42), -1);
    EXPECT_EQ(g_LayerTable[0].Color, 0x42u) << "kept for the colour's return";
}

EngraveSpeedRow Row(double min, double max, double reverse)
{
    EngraveSpeedRow row;
    row.MinSpeed = min;
    row.MaxSpeed = max;
    row.ReverseLen = reverse;
    return row;
}

TEST(EngraveBacklash, FirstMatchingRowWins)
{
    const std::array<EngraveSpeedRow, 3> rows{Row(0, 100, 0.1), Row(50, 200, 0.2), Row(200, 300, 0.3)};
    struct Case {
        double speed;
        int count;
        double expected;
    } cases[] = {
        {50, 3, 0.1},   // overlapping rows: the lower-numbered one
        {100, 3, 0.1},  // MaxSpeed is inclusive
        {150, 3, 0.2},  //
        {200, 3, 0.2},  //
        {350, 3, 0.0},  // no row
        {250, 2, 0.0},  // rows past the count are not looked at
        {50, 0, 0.0},   // EPICount 0
        {250, 99, 0.3}, // a count past the rows stops at the last row
        {50, -1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LookupEngraveBacklash(c.speed, rows, c.count), c.expected) << c.speed << " " << c.count;
}

TEST_F(LayerTableTest, LayerBacklashFollowsTheWorkMode)
{
    g_SysConfig.LaserEngrave.EPICount = 1;
    g_SysConfig.LaserEngrave.SpeedRows[0] = Row(0, 1000, 0.5);
    g_SysConfig.LaserGradeEngrave.EPICount = 1;
    g_SysConfig.LaserGradeEngrave.SpeedRows[0] = Row(0, 1000, 0.7);
    g_SysConfig.LaserEngrave.EPICount = 50; // clamped to the ten rows there are
    g_LayerTable[3].WorkMode = WORK_MODE_ENGRAVE;
    EXPECT_DOUBLE_EQ(GetLayerEngraveBacklash(3), 0.5);
    g_LayerTable[3].WorkMode = WORK_MODE_GRADE_ENGRAVE;
    EXPECT_DOUBLE_EQ(GetLayerEngraveBacklash(3), 0.7);
    g_LayerTable[3].WorkMode = WORK_MODE_HOLE;
    EXPECT_DOUBLE_EQ(GetLayerEngraveBacklash(3), 0.0);
    EXPECT_DOUBLE_EQ(GetLayerEngraveBacklash(-1), 0.0);
    EXPECT_DOUBLE_EQ(GetLayerEngraveBacklash(200), 0.0);
}

} // namespace
