/*
 * Compares estimated working times with sums worked out by hand. A test adds shapes, sets the
 * parameters of their layers through the references it gets back and estimates the whole shape
 * list. List, layer table and settings are global, so the fixture resets the settings before each
 * test and empties the list after it.
 */
#include "view/work_time_estimate.h"

#include "document/tessel_doc.h"
#include "estimate/work_time.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Estimate : public ::testing::Test {
protected:
    Estimate() { ResetAllSettingsToDefaults(); }
    ~Estimate() override { g_ShapeList->DeleteAll(); }

    // A shape of its own colour; its layer, in use, for the test to set.
    LayerParam& AddLayerShape(qm::Path path, qm::COLORREF colour)
    {
        auto* shape = new CShape(path);
        g_ShapeList->AddTail(shape);
        // The colour decides the layer, so it is set before the index is read.
        shape->SetColor(colour);
        const int slot = shape->GetLayerIndex();
        EXPECT_GE(slot, 0);
        return g_LayerTable[static_cast<std::size_t>(slot)];
    }

    static qm::Path Line(float length)
    {
        qm::Path p;
        p.AddLine(0, -10, length, -10);
        return p;
    }
    static qm::Path Box(float w, float h)
    {
        qm::Path p;
        p.AddRectangle({0, -h, w, h});
        return p;
    }

    CTesselDoc doc;
};

TEST_F(Estimate, CutLayerOfThreePasses)
{
    LayerParam& layer = AddLayerShape(Line(100), qm::Rgb(0, 0, 255));
    layer.WorkMode = WORK_MODE_CUT;
    layer.CutParam.CutSpeed = 10;
    layer.Times = 3;
    g_SysConfig.WorkBench.WorkAcc = 700;
    const WorkTimeEstimate e = EstimateWorkTime(*g_ShapeList);
    // Speeding up and braking take 100 / 700 of the 100 units and 20 / 700 s, the rest runs at
    // speed 10: about 10.014 s a pass, 30.043 s for three.
    EXPECT_NEAR(e.seconds, 3 * ((100 - 100.0 / 700) / 10 + 20.0 / 700), 1e-3);
    EXPECT_TRUE(e.skippedLayers.empty());
}

TEST_F(Estimate, EngraveLinesWithoutASpeedRowAndOneWay)
{
    LayerParam& layer = AddLayerShape(Box(50, 10), qm::Rgb(255, 0, 0));
    layer.WorkMode = WORK_MODE_ENGRAVE;
    layer.EngraveParam.EngraveSpeed = 100;
    layer.EngraveParam.EngraveStepLen = 0.5;
    layer.EngraveParam.DoubleDir = 1;
    g_SysConfig.LaserEngrave.EPICount = 0;
    // 20 are added at both ends of the 50 wide line. A height of 10 at a step of 0.5 makes 20
    // lines; one way, each line costs a second run back, hence 40.
    const double perLine = EstimateRunTime(50 + 2 * 20, 100, 6000);
    EXPECT_NEAR(EstimateWorkTime(*g_ShapeList).seconds, perLine * 20, 1e-3);
    layer.EngraveParam.DoubleDir = 0;
    EXPECT_NEAR(EstimateWorkTime(*g_ShapeList).seconds, perLine * 40, 1e-3);
}

TEST_F(Estimate, BadSpeedsAddNothingAndAreNamed)
{
    LayerParam& engrave = AddLayerShape(Box(50, 10), qm::Rgb(255, 0, 0));
    engrave.WorkMode = WORK_MODE_ENGRAVE;
    engrave.EngraveParam.EngraveStepLen = 0.0;
    LayerParam& cut = AddLayerShape(Line(100), qm::Rgb(0, 0, 255));
    cut.WorkMode = WORK_MODE_CUT;
    // A NaN fails every ordered comparison, so a test such as speed <= 0 does not catch it.
    cut.CutParam.CutSpeed = std::nan("");
    const WorkTimeEstimate e = EstimateWorkTime(*g_ShapeList);
    EXPECT_TRUE(std::isfinite(e.seconds));
    EXPECT_EQ(e.seconds, 0.0);
    EXPECT_EQ(e.skippedLayers.size(), 2u);
}

TEST(WorkTimeText, HoursMinutesSeconds)
{
    // 3725.9 is 1 h, 2 min and 5.9 s; the fraction is dropped, not rounded. Hours go past 99 and
    // NaN reads as zero.
    EXPECT_EQ(WorkTimeClockText(3725.9), ":01:02:05");
    EXPECT_EQ(WorkTimeClockText(0), ":00:00:00");
    EXPECT_EQ(WorkTimeClockText(360000), ":100:00:00");
    EXPECT_EQ(WorkTimeClockText(std::nan("")), ":00:00:00");
}

} // namespace
